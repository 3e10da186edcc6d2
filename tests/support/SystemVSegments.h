#pragma once

// The System V shared-memory segments that exist, as the system lists them, so
// that tests can tell that a segment was made, removed or left behind.

#include <fstream>
#include <sstream>
#include <string>
#include <sys/shm.h>
#include <sys/types.h>
#include <vector>

struct SystemVSegment {
    int id = -1;
    std::size_t size = 0;
    pid_t creator = 0;
    unsigned mode = 0;
};

// Every segment whose creator is one of creators. A segment already marked for
// removal is not listed: it goes when its last attachment does (the X server keeps
// a window client's drawing segment attached a moment after the client has ended).
inline std::vector<SystemVSegment> SegmentsMadeBy(const std::vector<pid_t>& creators) {
    std::vector<SystemVSegment> found;
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line); // the column names
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long long key = 0;
        SystemVSegment segment;
        std::string perms;
        fields >> key >> segment.id >> perms >> segment.size >> segment.creator;
        segment.mode = static_cast<unsigned>(std::stoul(perms, nullptr, 8));
        if (segment.mode & SHM_DEST)
            continue;
        for (pid_t creator : creators)
            if (segment.creator == creator)
                found.push_back(segment);
    }
    return found;
}

// Whether segment id exists.
inline bool SegmentExists(int id) {
    shmid_ds status{};
    return id >= 0 && ::shmctl(id, IPC_STAT, &status) == 0;
}
