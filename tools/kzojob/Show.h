#pragma once

// kzojob show FILE: a PostScript data file as JSON.
int showDataFile(int argc, char** argv);
