// Constants shared by every deliverable: widths, sentinels, wait results,
// process status codes and report levels.
#pragma once

#include <cinttypes>
#include <cstddef>
#include <cstdint>

// Longest path the system handles, terminator included.
constexpr uint32_t TRV_MAX_PATH = 4096;
// Capacity of names and messages (the classic 260-character texts).
constexpr uint32_t TRV_MAX_NAME = 260;

// "No id" / "no limit" sentinel of 32-bit fields.
constexpr uint32_t TRV_NO_ID = 0xFFFFFFFFu;
constexpr uint32_t TRV_INFINITE = 0xFFFFFFFFu;

// Results of every wait on an event, mutex, semaphore or thread.
constexpr uint32_t TRV_WAIT_OBJECT = 1;
constexpr uint32_t TRV_WAIT_TIMEOUT = 15;

// Process status codes shared by thread objects, tasks and reports.
constexpr uint32_t TRV_STATUS_FAILED = 0;
constexpr uint32_t TRV_STATUS_COMPLETED = 1;
constexpr uint32_t TRV_STATUS_IDLE = 10;
constexpr uint32_t TRV_STATUS_RUNNING = 11;
constexpr uint32_t TRV_STATUS_PENDING = 14;
constexpr uint32_t TRV_STATUS_CANCELED = 17;
constexpr uint32_t TRV_STATUS_COMPLETED_WITH_ERRORS = 22;
constexpr uint32_t TRV_STATUS_ABORTED = 24;

// Capacity of an input signature or a global report id: 40 hexadecimal
// digits of SHA-1 and the terminator.
constexpr uint32_t TRV_INPUT_SIGNATURE_SIZE = 41;

// Reporter levels.
constexpr uint32_t TRV_LEVEL_DEBUG = 2;
constexpr uint32_t TRV_LEVEL_INFO = 3;
constexpr uint32_t TRV_LEVEL_WARNING = 4;
constexpr uint32_t TRV_LEVEL_ERROR = 5;
