#pragma once

// How controls and windows are presented over ATK (internal): each control's
// effective role, name and description written into its accessible objects, the
// tree that follows embedding, the label relations, and the announcements of
// changes. The public calls are in Accessibility.h; the accessible classes of the
// toolkit's own widgets are in ControlAccessibles.h.
//
// The toolkit's state is the truth: every sync writes the effective name and
// description into the accessible object, so that ATK announces each change
// (ATK announces a name or description only once one was set).

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Window.h"

#include <atk/atk.h>

#include <string>
#include <vector>

namespace platform {

// The accessible object that stands for the control among its embedder's children
// (its outer widget's), and the one that carries its role, name, description and
// relations (a list view's tree view; the outer one otherwise). Null once disposed.
AtkObject* outerAccessible(const Control& control);
AtkObject* namedAccessible(const Control& control);

// The ATK role of one of ours (Automatic is not one).
AtkRole atkRoleOf(AccessibleRole role);

// Writes description into the object when it differs; ATK announces it then.
void writeDescription(AtkObject* object, const std::string& description);

// The role and the name the control is presented with now.
AccessibleRole effectiveRole(const Control& control);
std::string effectiveName(const Control& control);

// The controls an embedder presents as its children: those it embeds that are not
// decorative, in embedding order.
std::vector<Control*> accessibleChildren(const Control& embedder);

// The child's place among its embedder's accessible children, or -1.
int accessibleIndex(const Control& child);

// Writes the control's parent, role, name and description into its accessible
// objects, and those of the controls it labels when it is a static text.
void syncAccessibility(Control& control);

// Makes label (a static text) the control's label, replacing its label before, or
// ends the control's label; the control's name follows.
void linkLabel(Control& control, Control& label);
void unlinkLabel(Control& control);

// Adds (on) or removes the pair of relations: control labelled by label, label a
// label for control.
void relateLabel(Control& control, Control& label, bool on);

// Announces a pop-up's value (number and item) when it changed since the last
// announcement: value, selection and the items' selected states.
void announceValue(Control& control);

// The embedder's accessible children changed: child joined at its place, or left
// from index.
void announceChildAdded(Control& child);
void announceChildRemoved(Control& embedder, Control& child, int index);

// Ends the label relations the control takes part in; the controls it labelled
// fall back to their own names. For a control being disposed.
void releaseAccessibility(Control& control);

// Writes the window's role and name into its accessible object.
void syncWindowAccessibility(Window& window);

} // namespace platform
