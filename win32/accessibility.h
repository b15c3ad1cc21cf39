// What assistive technology learns of our controls beyond what Windows
// derives from them: names for the fields, which have no label of their own
// just before them, and a live region that a screen reader speaks when it
// changes, wherever the focus is. Given through Dynamic Annotation, which
// Windows keeps for the window; nothing of ours answers for it.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

struct IAccPropServices;

namespace zolk::win32 {

class Annotations
{
public:
    // Joins the thread's single-threaded COM apartment, which the annotation
    // service needs. Without the service, no control is annotated and the
    // window works as ever.
    Annotations();
    // Clears what is left of the annotations and leaves the apartment.
    ~Annotations();
    Annotations(const Annotations&) = delete;
    Annotations& operator=(const Annotations&) = delete;

    // Whether the service is there to take annotations.
    [[nodiscard]] bool isAvailable() const noexcept { return m_services != nullptr; }

    // The name a screen reader gives the control; whether it was taken.
    bool setName(HWND control, std::wstring_view name);
    // The control is a polite live region: its changes are spoken once the
    // reader has finished what it is saying. Whether it was taken.
    bool setPoliteLiveRegion(HWND control);
    // Forgets the control's annotations: to be called before it goes.
    void clear(HWND control);

private:
    void remember(HWND control);

    IAccPropServices* m_services = nullptr;
    bool m_comJoined = false;
    std::vector<HWND> m_annotated;
};

// Tells assistive technology that the live region's content has changed.
void announceLiveRegionChange(HWND liveRegion) noexcept;

} // namespace zolk::win32
