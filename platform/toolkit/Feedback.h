#pragma once

// The toolkit's small signals to the user: the beep and the cursor.

namespace platform {

// Sounds the display's bell (when a display is open) and counts the beep.
void beep();
// Beeps since the process started (tests read it).
int beepCount();

enum class Cursor { Arrow, Watch };

// Shows the cursor over every window of the application.
void setCursor(Cursor cursor);
Cursor currentCursor();

} // namespace platform
