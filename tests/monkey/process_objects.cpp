#include "process_objects.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrigo::testing {
namespace {

// One entry of the GDI handle table as 64-bit Windows lays it out and Wine
// keeps it (GDI_HANDLE_ENTRY in Wine's ntgdi.h): 24 bytes.
struct GdiHandleEntry {
    std::uint64_t object;        // free entries: Wine's link to the next free one
    std::uint16_t ownerProcess;  // the owner's id, low 16 bits; 0 in Wine's own table
    std::uint16_t lockAndCount;
    std::uint8_t extendedType;  // the handle's type bits, and the stock object's flag
    std::uint8_t generation;
    std::uint8_t type;  // 0 marks a free entry
    std::uint8_t flags;
    std::uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);

constexpr std::uint8_t kStockObject = 0x80;
constexpr std::size_t kGdiHandleCount = 0x10000;
// How many entries one read takes: most programs fit in the first.
constexpr std::size_t kGdiEntriesPerRead = 4096;
// Where a 64-bit PEB keeps the table's address (PEB64 in Wine's winternl.h).
constexpr std::size_t kPebGdiSharedHandleTable = 0xf8;

bool readFrom(HANDLE process, std::uint64_t address, void* into, std::size_t size) {
    SIZE_T read = 0;
    return ReadProcessMemory(process, reinterpret_cast<const void*>(address), into, size, &read) &&
           read == size;
}

// The live entries of the process's GDI handle table that are no stock
// object. Windows shares one table among the processes of a session and
// writes each entry's owner; Wine gives each process a table of its own and
// writes no owner, so there every live entry is the process's.
long gdiObjectsInTable(HANDLE process, DWORD pid) {
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) <
        0) {
        return -1;
    }
    std::uint64_t table = 0;
    const auto peb = reinterpret_cast<std::uint64_t>(basic.PebBaseAddress);
    if (!readFrom(process, peb + kPebGdiSharedHandleTable, &table, sizeof table)) return -1;
    if (table == 0) return 0;  // the process has not loaded GDI

    std::vector<GdiHandleEntry> entries(kGdiEntriesPerRead);
    long live = 0;
    long owned = 0;
    bool ownersWritten = false;
    for (std::size_t first = 0; first < kGdiHandleCount; first += kGdiEntriesPerRead) {
        if (!readFrom(process, table + first * sizeof(GdiHandleEntry), entries.data(),
                      entries.size() * sizeof(GdiHandleEntry))) {
            return -1;
        }
        bool everUsed = false;
        for (const GdiHandleEntry& entry : entries) {
            if (entry.generation != 0 || entry.object != 0) everUsed = true;
            if (entry.type == 0 || (entry.extendedType & kStockObject) != 0) continue;
            ++live;
            if (entry.ownerProcess != 0) ownersWritten = true;
            if (entry.ownerProcess == static_cast<std::uint16_t>(pid)) ++owned;
        }
        // Entries are handed out from the start of the table: past a block
        // of which none was ever used, none is.
        if (!everUsed) break;
    }
    return ownersWritten ? owned : live;
}

struct WindowCount {
    DWORD pid;
    long windows = 0;
};

BOOL CALLBACK countWindow(HWND window, LPARAM count) {
    auto& counted = *reinterpret_cast<WindowCount*>(count);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == counted.pid) ++counted.windows;
    return TRUE;
}

// A window and all its descendants: EnumChildWindows goes down every level.
void countTree(HWND window, WindowCount& count) {
    countWindow(window, reinterpret_cast<LPARAM>(&count));
    EnumChildWindows(window, countWindow, reinterpret_cast<LPARAM>(&count));
}

BOOL CALLBACK countTopLevel(HWND window, LPARAM count) {
    countTree(window, *reinterpret_cast<WindowCount*>(count));
    return TRUE;
}

// The process's windows on this desktop: the top-level ones, the
// message-only ones, and their children.
long windowsOf(DWORD pid) {
    WindowCount count{pid};
    EnumWindows(countTopLevel, reinterpret_cast<LPARAM>(&count));
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window != nullptr;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
        countTree(window, count);
    }
    return count.windows;
}

long threadsOf(DWORD pid) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    long count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == pid) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

void readMemory(HANDLE process, ProcessObjects& objects) {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                              sizeof counters)) {
        return;
    }
    // Windows gives the commit charge twice; Wine fills in only the first.
    const SIZE_T committed =
        counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
    objects.privateBytes = static_cast<long long>(committed);
    objects.workingSet = static_cast<long long>(counters.WorkingSetSize);
    objects.peakWorkingSet = static_cast<long long>(counters.PeakWorkingSetSize);
}

}  // namespace

ProcessObjects processObjects(DWORD pid) {
    ProcessObjects objects;
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (process == nullptr) return objects;
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process, &exitCode) || exitCode != STILL_ACTIVE) {
        CloseHandle(process);
        return objects;
    }

    // Wine's GetGuiResources gives 0 for everything; a process of Windows
    // that holds no object of a kind gives 0 from the counting below too.
    objects.gdi = static_cast<long>(GetGuiResources(process, GR_GDIOBJECTS));
    if (objects.gdi == 0) objects.gdi = gdiObjectsInTable(process, pid);
    // Under Wine only the windows are counted: its menus, icons, cursors and
    // hooks live in the wineserver, where no other process can count them.
    objects.user = static_cast<long>(GetGuiResources(process, GR_USEROBJECTS));
    if (objects.user == 0) objects.user = windowsOf(pid);
    objects.threads = threadsOf(pid);
    readMemory(process, objects);
    CloseHandle(process);
    return objects;
}

}  // namespace vantrigo::testing
