#include "failuremessage.h"

#include "outcome.h"
#include "placement.h"
#include "qtext.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// Room for the title bar's icon and buttons around the title, in lines of text.
constexpr int kTitleBarAllowance = 6;

// Shown as it is, spoken without the isolates that keep a quoted text's
// direction, which are for the eye only.
QLabel* textLabel(const zolk::form::ShownAndSpoken& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(toQString(text.shown), parent);
    label->setAccessibleName(toQString(text.spoken));
    label->setObjectName(name);
    // The user's text is shown as it is, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

FailureMessage::FailureMessage(const zolk::form::Message& message, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("failureMessage"));
    setWindowTitle(toQString(message.title));

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);
    QLabel* headline = textLabel(message.headline, QStringLiteral("headline"), this);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    QLabel* detail = textLabel(message.detail, QStringLiteral("detail"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1);
    grid->addWidget(headline, 0, 1);
    grid->addWidget(detail, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);

    // Each line unwrapped, and the title whole in the title bar, as far as
    // the screen allows; past that, the detail wraps.
    const int titleWidth = fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarAllowance * fontMetrics().height();
    const int screenWidth = screen() ? zolk::form::messageMaxWidth(screen()->availableGeometry().width()) : titleWidth;
    const int width = std::max(sizeHint().width(), std::min(titleWidth, screenWidth));
    if (width <= screenWidth) {
        setFixedSize(width, sizeHint().height());
    } else {
        detail->setWordWrap(true);
        setFixedSize(screenWidth, grid->totalHeightForWidth(screenWidth));
    }
}
