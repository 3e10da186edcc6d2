#pragma once

// kzojob place: a PostScript data file's blocks placed into a document.
int placeJob(int argc, char** argv);
