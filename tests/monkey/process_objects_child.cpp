// The process process_objects_test counts: it takes one command a line on its
// standard input, does it, and answers "done" on its standard output.
//   gdi K        makes K GDI objects (brushes, pens and fonts in turn)
//   top K        makes K hidden top-level windows
//   child K      makes K child windows of its one top-level window
//   message K    makes K message-only windows
//   threads K    starts K threads that wait
//   memory MB    takes MB megabytes of private memory and writes to every page
//   free         gives back all of the above (its own window stays)
// It ends at the end of its input. The windows belong to the main thread,
// which keeps pumping its messages; a thread of its own reads the input and
// posts each line to it.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT kCommand = WM_APP + 1;
constexpr wchar_t kClassName[] = L"VantrigoCountedWindow";

struct Held {
    HWND host = nullptr;
    std::vector<HGDIOBJ> objects;
    std::vector<HWND> windows;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::thread> threads;
    std::vector<void*> memory;
};

HWND makeWindow(HWND parent, DWORD style) {
    return CreateWindowExW(0, kClassName, L"", style, 0, 0, 10, 10, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

HGDIOBJ makeObject(int index) {
    const auto shade = static_cast<BYTE>(index);
    switch (index % 3) {
        case 0:
            return CreateSolidBrush(RGB(shade, 0, 0));
        case 1:
            return CreatePen(PS_SOLID, 1, RGB(0, shade, 0));
        default:
            return CreateFontW(-(12 + index % 8), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    }
}

// Writes to every page, so that the memory is in the working set.
void* takeMemory(std::size_t bytes) {
    void* memory = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (memory != nullptr) std::memset(memory, 0x5a, bytes);
    return memory;
}

void freeAll(Held& held) {
    for (HGDIOBJ object : held.objects) DeleteObject(object);
    held.objects.clear();
    for (HWND window : held.windows) DestroyWindow(window);
    held.windows.clear();
    SetEvent(held.release);
    for (std::thread& thread : held.threads) thread.join();
    held.threads.clear();
    ResetEvent(held.release);
    for (void* memory : held.memory) VirtualFree(memory, 0, MEM_RELEASE);
    held.memory.clear();
}

bool run(Held& held, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    long amount = 0;
    words >> command >> amount;
    for (long index = 0; index < amount; ++index) {
        if (command == "gdi") {
            held.objects.push_back(makeObject(static_cast<int>(index)));
        } else if (command == "top") {
            held.windows.push_back(makeWindow(nullptr, WS_OVERLAPPEDWINDOW));
        } else if (command == "child") {
            held.windows.push_back(makeWindow(held.host, WS_CHILD | WS_VISIBLE));
        } else if (command == "message") {
            held.windows.push_back(makeWindow(HWND_MESSAGE, 0));
        } else if (command == "threads") {
            const HANDLE release = held.release;
            held.threads.emplace_back([release] { WaitForSingleObject(release, INFINITE); });
        }
    }
    if (command == "memory") held.memory.push_back(takeMemory(std::size_t(amount) << 20));
    if (command == "free") freeAll(held);
    const bool known = command == "gdi" || command == "top" || command == "child" ||
                       command == "message" || command == "threads" || command == "memory" ||
                       command == "free";
    std::cout << (known ? "done" : "unknown") << std::endl;
    return known;
}

}  // namespace

int main() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassW(&windowClass) == 0) return 1;
    Held held;
    held.host = makeWindow(nullptr, WS_OVERLAPPEDWINDOW);
    if (held.host == nullptr || held.release == nullptr) return 1;

    // The queue must be there before the reader posts to it.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    const DWORD mainThread = GetCurrentThreadId();
    std::thread reader([mainThread] {
        std::string line;
        while (std::getline(std::cin, line)) {
            PostThreadMessageW(mainThread, kCommand, 0,
                               reinterpret_cast<LPARAM>(new std::string(line)));
        }
        PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });
    std::cout << "ready" << std::endl;

    int status = 0;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == kCommand) {
            const auto* line = reinterpret_cast<std::string*>(message.lParam);
            if (!run(held, *line)) status = 1;
            delete line;
            continue;
        }
        DispatchMessageW(&message);
    }
    reader.join();
    freeAll(held);
    DestroyWindow(held.host);
    CloseHandle(held.release);
    return status;
}
