// The platform's message font at one DPI, owned: the font of every control.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace zolk::win32 {

struct FontDeleter {
    void operator()(HFONT font) const noexcept { DeleteObject(font); }
};
using MessageFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// None when the platform gives no metrics: the controls keep the system font.
[[nodiscard]] inline MessageFont messageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi))
        return nullptr;
    return MessageFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

} // namespace zolk::win32
