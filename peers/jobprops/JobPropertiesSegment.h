#pragma once

// The job-properties application's own view of the segment the print dialog
// shares with it: what it reads when it opens and what it writes back when it
// closes. Written from the segment's layout on its own, not from the dialog's
// code, so that the dialog's side is checked against a second reading of it.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SegmentContents {
    std::vector<std::pair<std::string, std::string>> pairs;
    long overflowCount = 0;
    std::vector<std::string> watermarkNumbers;
    std::vector<std::string> watermarks;
    std::string status;
    std::string addressChanged;
    std::string addressEnabled;
    std::string ppdPath;
    std::string address;
    std::string installableIndexes;
};

class JobPropertiesSegment {
public:
    // Attaches segment id read-write; nullopt when it cannot, or when it is
    // smaller than the layout.
    static std::optional<JobPropertiesSegment> Attach(int id);

    JobPropertiesSegment(JobPropertiesSegment&& other) noexcept;
    ~JobPropertiesSegment();
    JobPropertiesSegment(const JobPropertiesSegment&) = delete;
    JobPropertiesSegment& operator=(const JobPropertiesSegment&) = delete;
    JobPropertiesSegment& operator=(JobPropertiesSegment&&) = delete;

    // Everything the dialog wrote, the overflow pairs included.
    SegmentContents Read() const;

    // Writes pairs back (keys as given), the rest into an overflow segment of its
    // own, after removing the one the segment records; then the watermarks.
    // False when the overflow segment cannot be made.
    bool WritePairs(const std::vector<std::pair<std::string, std::string>>& pairs,
                    const std::vector<std::string>& watermarks);

    // The final status, as the last write.
    void WriteStatus(int status);

private:
    JobPropertiesSegment(int id, char* bytes) : mId(id), mBytes(bytes) {}
    std::string Field(std::size_t offset, std::size_t width) const;
    void Put(std::size_t offset, std::size_t width, const std::string& text);

    int mId;
    char* mBytes;
};
