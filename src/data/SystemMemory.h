// How much memory a load may count on, asked before a store is sized rather than found out by
// the kernel's out-of-memory killer once it is filled.
#pragma once

#include <cstdint>
#include <span>

// The memory the system says may still be taken without swapping: /proc/meminfo's MemAvailable,
// or what the process's control group still allows when that is less; the largest number when
// neither says.
std::uint64_t AvailableMemory();

// The bytes of the columns of these lengths in memory: their values and their summaries.
std::uint64_t StoreBytes(std::span<const std::uint64_t> counts);
