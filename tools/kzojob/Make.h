#pragma once

// kzojob make: the commit of a dialog's job without the dialog.
int makeJob(int argc, char** argv);
