// The page's markup made from the form library: the controls of Form1 in tab
// order with their texts, names and access key, and every other text the page
// shows before its engine runs. Texts are UTF-8.
#pragma once

#include "layout.h"

#include <string>
#include <string_view>

namespace zolk::web {

// The text with &, <, >, " and ' as character references, fit for HTML
// content and for a quoted attribute value.
//
// Examples of htmlEscaped:
//   "Le ZOLK est :"  -> "Le ZOLK est :"
//   "<b>1</b>"       -> "&lt;b&gt;1&lt;/b&gt;"
//   "L'équipe & co"  -> "L&#39;équipe &amp; co"
[[nodiscard]] std::string htmlEscaped(std::string_view text);

// The text as the inside of a JSON string: quote, backslash and control
// characters escaped, the rest as it is.
//
// Examples of jsonEscaped:
//   "Calcul de ZOLK"  -> "Calcul de ZOLK"
//   "a\"b\\c"         -> "a\\\"b\\\\c"
//   "1\t2"            -> "1\\u00092"
[[nodiscard]] std::string jsonEscaped(std::string_view text);

// A caption with its access key: the character after "&" underlined, and
// "&&" for an ampersand shown as one.
//
// Examples of captionMarkup:
//   "&Trouver"  -> "<u>T</u>rouver"
//   "Annuler"   -> "Annuler"
//   "A&&B"      -> "A&amp;B"
[[nodiscard]] std::string captionMarkup(std::string_view caption);

// One control as an element whose id is its name.
[[nodiscard]] std::string controlMarkup(const form::ControlSpec& control);

// Every control of Form1, in tab order, so that the page's own order is it.
[[nodiscard]] std::string controlsMarkup();

// The page's layout.css: where Form1 and its controls go, and the sizes the
// page's look takes from how it fits the screen, for each fit (pagefit.h),
// from the needs the form library estimates. The form shows in its place
// before the engine runs; the engine then measures and corrects it.
[[nodiscard]] std::string layoutStyle();

// The template with each @NAME@ the page knows filled in; throws
// std::runtime_error on a name it does not know.
[[nodiscard]] std::string filledTemplate(std::string_view text);

} // namespace zolk::web
