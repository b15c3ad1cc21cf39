/*
 * Owns a font made from the platform's message font at one DPI, and deletes it when its owner goes
 * or gives it up.
 */
#include "messagefont.h"

#include <utility>

namespace zolk::win32 {

MessageFont::MessageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi) != FALSE)
        m_font = CreateFontIndirectW(&metrics.lfMessageFont);
}

MessageFont::~MessageFont()
{
    if (m_font)
        DeleteObject(m_font);
}

// The moved-from object keeps null, so its destructor deletes nothing.
MessageFont::MessageFont(MessageFont&& other) noexcept
    : m_font(std::exchange(other.m_font, nullptr))
{ }

MessageFont& MessageFont::operator=(MessageFont&& other) noexcept
{
    // The old font passes to `other`, which deletes it when destroyed.
    std::swap(m_font, other.m_font);
    return *this;
}

} // namespace zolk::win32
