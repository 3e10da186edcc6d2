#pragma once

// The address the address strip shows for a printer the address list does not
// have: the host of the current printer's device URI, when the URI reaches the
// printer over the network (lpd, socket, ipp, ipps, http, https; the scheme
// compared ignoring case). Other connections name no address: a USB URI's host
// is the maker's name, a DNS-SD URI's is a service name, an AppleTalk URI's an
// AppleTalk name.

#include "platform/foundation/String.h"
#include "platform/printing/PrintSession.h"

#include <string_view>

// True for the schemes of device URIs whose host is the printer's network
// address.
bool isNetworkDeviceUriScheme(std::string_view scheme);

// The host of the session's current printer's device URI for a network scheme;
// null without a session, a current printer, a device URI, a host, or for any
// other scheme.
platform::StringRef CopyDeviceUriHostAddress(const platform::PrintSession* session);
