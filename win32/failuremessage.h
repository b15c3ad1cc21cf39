// The failure message: the platform's message box with its warning icon, over
// the window until the user closes it. A screen reader says its text without
// the direction isolates, which are for the eye only.
#pragma once

#include "accessibility.h"
#include "outcome.h"
#include "text.h"

#include <windows.h>

#include <string>
#include <utility>

namespace zolk::win32 {

class FailureMessage
{
public:
    explicit FailureMessage(Annotations& annotations)
        : m_annotations(annotations)
    { }

    // Returns once the user has closed the message.
    void show(HWND owner, const form::Message& message)
    {
        m_spoken = toUtf16(message.whole.spoken);
        MessageBoxW(owner, toUtf16(message.whole.shown).c_str(), toUtf16(message.title).c_str(),
                    MB_OK | MB_ICONWARNING);
        m_box = nullptr;
        m_annotations.clear(std::exchange(m_text, nullptr));
    }

    // Closes the box as its OK does, once it waits for the user.
    void close() const
    {
        if (m_box)
            PostMessageW(m_box, WM_COMMAND, IDOK, 0);
    }

    // The owner's WM_ENTERIDLE: the box waits for the user, and its text
    // (0xFFFF, a message box's text control) gets its spoken name, once.
    void onIdle(WPARAM reason, LPARAM box)
    {
        if (reason == MSGF_DIALOGBOX)
            m_box = reinterpret_cast<HWND>(box);
        HWND text = GetDlgItem(reinterpret_cast<HWND>(box), 0xFFFF);
        if (reason == MSGF_DIALOGBOX && text && !m_spoken.empty() && m_annotations.setName(text, m_spoken))
            m_text = text;
        m_spoken.clear();
    }

private:
    Annotations& m_annotations;
    std::wstring m_spoken; // until the box's text has it
    HWND m_box = nullptr; // while the box waits for the user
    HWND m_text = nullptr;
};

} // namespace zolk::win32
