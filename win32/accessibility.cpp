/*
 * Wraps Dynamic Annotation's IAccPropServices. The constructor joins a single-threaded COM
 * apartment and creates the service. setName and setPoliteLiveRegion set a property on a window's
 * client object, and on success record the window in m_annotated. clear removes both properties
 * from a recorded window, and the destructor clears every window still recorded before releasing
 * the service and leaving the apartment. Both setters return false when the service is absent.
 */
#include "accessibility.h"

#include <ole2.h>
// Defines, in this file only, the identifiers oleacc.h declares; those of
// the headers above come from the system's libraries.
#include <initguid.h>
// Must come after initguid.h.
#include <oleacc.h>

#include <algorithm>
#include <string>

namespace zolk::win32 {
namespace {

// The UI Automation live setting of an element, as Dynamic Annotation takes
// it; Debian's mingw-w64 headers do not declare it.
// {C12BCD8E-2A8E-4950-8AE7-3625111D58EB}
constexpr GUID kLiveSettingProperty { 0xc12bcd8e, 0x2a8e, 0x4950, { 0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb } };
constexpr LONG kPolite = 1; // AutomationLiveSetting's Polite

} // namespace

Annotations::Annotations()
{
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE, for an apartment already joined, also counts as success and is balanced by
    // CoUninitialize; on failure m_services stays null.
    m_comJoined = SUCCEEDED(joined);
    if (!m_comJoined)
        return;
    void* services = nullptr;
    if (SUCCEEDED(
            CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices, &services)))
        m_services = static_cast<IAccPropServices*>(services);
}

Annotations::~Annotations()
{
    // Iterates over a copy, since clear erases from m_annotated.
    for (HWND control : std::vector<HWND>(m_annotated))
        clear(control);
    if (m_services)
        m_services->Release();
    if (m_comJoined)
        CoUninitialize();
}

bool Annotations::setName(HWND control, std::wstring_view name)
{
    if (!m_services)
        return false;
    const std::wstring text(name);
    if (FAILED(m_services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                          text.c_str())))
        return false;
    // Recorded only on success, so clear acts only on windows that carry an annotation.
    remember(control);
    return true;
}

bool Annotations::setPoliteLiveRegion(HWND control)
{
    if (!m_services)
        return false;
    VARIANT setting {};
    setting.vt = VT_I4;
    setting.lVal = kPolite;
    if (FAILED(m_services->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty,
                                       setting)))
        return false;
    remember(control);
    return true;
}

void Annotations::remember(HWND control)
{
    // No duplicates, so a window with both a name and a live setting is cleared once.
    if (std::find(m_annotated.begin(), m_annotated.end(), control) == m_annotated.end())
        m_annotated.push_back(control);
}

void Annotations::clear(HWND control)
{
    const auto at = std::find(m_annotated.begin(), m_annotated.end(), control);
    if (at == m_annotated.end())
        return;
    m_annotated.erase(at);
    // Both properties are cleared together, whichever of them was set.
    const MSAAPROPID properties[] { PROPID_ACC_NAME, kLiveSettingProperty };
    m_services->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties,
                               static_cast<int>(std::size(properties)));
}

void announceLiveRegionChange(HWND liveRegion) noexcept
{
    // Raised on the client object, the same one the live setting was put on.
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, liveRegion, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace zolk::win32
