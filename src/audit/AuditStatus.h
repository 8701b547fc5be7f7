#pragma once

#include <cstdint>

namespace quarvel {

// What the content audit says of one machine, worst last.
enum class AuditStatus : std::uint8_t { Complete, Incomplete, Bad, Unreadable };
// Each status as the rows and the summary write it, in the order of the enumeration.
inline constexpr const char* AuditStatusWords[] = {"complete", "incomplete", "bad", "unreadable"};

// How the archives hold a machine's ROMs, as they show it: every ROM in its own archive
// (non-merged), the ROMs it shares in its parent's or BIOS's archive (split), or the clones'
// ROMs in their parent's archive (merged).
enum class SetType : std::uint8_t { NonMerged, Split, Merged };
inline constexpr const char* SetTypeWords[] = {"non-merged", "split", "merged"};

// How deep an audit looks: the archives' directories alone (quick), or also every entry's data,
// decompressed and checked against its CRC-32 and SHA-1 (full).
enum class AuditLevel : std::uint8_t { Quick, Full };
inline constexpr const char* AuditLevelWords[] = {"quick", "full"};

} // namespace quarvel
