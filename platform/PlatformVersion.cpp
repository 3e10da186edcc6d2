// Keeps the platform library non-empty until its first service lands.
extern "C" const char* pde_platform_version() { return "0"; }
