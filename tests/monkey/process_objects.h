// What another Windows process holds now, for the random user's reader: its
// GDI and USER objects, its threads and its memory, read from outside, on
// Windows and under Wine alike (Wine's GetGuiResources counts nothing, so
// there the GDI objects are counted in the process's own handle table and the
// USER objects are its windows).
#pragma once

#include <windows.h>

namespace vantrigo::testing {

struct ProcessObjects {
    long gdi = -1;
    long user = -1;
    long threads = -1;
    long long privateBytes = -1;
    long long workingSet = -1;
    long long peakWorkingSet = -1;
};

// What the process `pid` holds now; a field it cannot tell stays -1.
ProcessObjects processObjects(DWORD pid);

}  // namespace vantrigo::testing
