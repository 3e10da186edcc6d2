// Keeps the system library non-empty until its first file lands.
extern "C" const char* kzo_system_version() { return "0"; }
