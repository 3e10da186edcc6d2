#pragma once

// The job-note keywords the print server knows, each with the head of the document
// comment that carries the note. A note's index is its position in the map.

#include <array>
#include <cstdint>
#include <string_view>

struct JobNoteKeywordEntry {
    std::string_view keyword;
    std::string_view commentHead;
};

// The longest keyword or comment head an entry may hold, terminator included.
inline constexpr std::size_t kJobNoteKeywordFieldSize = 256;

inline constexpr std::array<JobNoteKeywordEntry, 9> gJobNoteKeywordMap = {{
    {"*Notes1", "%%KZOCustom1: "},
    {"*Notes2", "%%KZOCustom2: "},
    {"*Instruct", "%%KZOCustom3: "},
    {"*Notes3", "%%KZOCustom4: "},
    {"*Resume", "%%PersPassword: "},
    {"*DeptPassword", "%%DeptPassword: "},
    {"*KZUserAuthName", ""},
    {"*KZUserAuthPwd", "%%KZOUATag: "},
    {"*KZOPrintTime", "%%KZOPrintTime: "},
}};

// The index of the user name note and of the password note of user authentication.
inline constexpr int32_t kJobNoteUserNameIndex = 6;
inline constexpr int32_t kJobNotePasswordIndex = 7;

// The index of keyword in the map, or -1 (a null keyword is never there).
int32_t JobNoteKeywordIndex(const char* keyword);
