#include "form1.h"

#include "findrun.h"
#include "layout.h"
#include "messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <optional>

namespace form = zolk::form;

namespace {

QString toQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QWidget* createControl(const form::ControlSpec& spec, QWidget* parent)
{
    const QString text = toQString(spec.text);
    switch (spec.kind) {
    case form::ControlKind::TextField: {
        auto* edit = new QLineEdit(text, parent);
        edit->setMaxLength(std::numeric_limits<int>::max()); // the fields set no limit of their own
        return edit;
    }
    case form::ControlKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        // Neither the default button (Enter) nor the cancel button (Esc).
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case form::ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    }
    return nullptr;
}

// What a control needs to show its content whole, in pixels.
form::PixelSize neededSize(const QWidget* control)
{
    QSize needed = control->sizeHint();
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        // Qt's line edit keeps 2 pixels of margin each side of its text, inside its frame.
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        const QMargins margins = field->textMargins();
        needed = { field->fontMetrics().horizontalAdvance(field->text()) + 2 * frame + 4 + margins.left()
                       + margins.right() + 1,
                   field->minimumSizeHint().height() };
    }
    return { needed.width(), needed.height() };
}

QRect toQRect(const form::PixelRect& rect)
{
    return { rect.left, rect.top, rect.width, rect.height };
}

// Room for the title bar's icon and buttons around the title, in lines of text.
constexpr int kTitleBarAllowance = 6;
// Room between the window and its progress dialog.
constexpr int kDialogGap = 8;
// Characters a tooltip keeps at each end of a long result.
constexpr std::size_t kToolTipEnds = 150;

// A message box wide enough for its title and for each line of its text
// unwrapped, as far as the screen allows: Qt's own choice wraps a sentence
// onto four lines and leaves the title cut short by the window manager.
void widenToShowWhole(QMessageBox* box, const QString& title, const QString& detail)
{
    const QFontMetrics metrics(box->font());
    int textWidth = 0;
    for (const QString& line : detail.split(u'\n'))
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const int spacing = box->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const QMargins margins = box->layout()->contentsMargins();
    const int iconWidth = box->iconPixmap().width();
    int width = std::max(textWidth + iconWidth + 2 * spacing + margins.left() + margins.right() + 1,
                         metrics.horizontalAdvance(title) + kTitleBarAllowance * metrics.height());
    if (const QScreen* screen = box->screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    // The box sizes itself to its layout: a spacer across it sets the floor.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Input that must not reach the window while a press is being worked on.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(toQString(form::kWindowName));
    setWindowTitle(toQString(form::kWindowTitle));
    createControls();
    placeControls();
    m_a->setFocus();
    installEventFilter(this); // Esc mid-run, whatever has the focus

    // Each press waits its own half-second; a coarse timer may fire early.
    m_progressDelay.setObjectName(QStringLiteral("progressDelay"));
    m_progressDelay.setParent(this); // found by name, like the controls; destroyed as a member first
    m_progressDelay.setTimerType(Qt::PreciseTimer);
    m_progressDelay.setSingleShot(true);
    m_progressDelay.setInterval(form::FindRun::kProgressDelay);
    connect(&m_progressDelay, &QTimer::timeout, this, &Form1::showProgress);
    m_progressTimer.setInterval(std::chrono::milliseconds(100));
    connect(&m_progressTimer, &QTimer::timeout, this, &Form1::updateProgress);
}

Form1::~Form1() = default;

void Form1::createControls()
{
    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        const form::ControlSpec& spec = form::kControls.at(i);
        QWidget* control = createControl(spec, this);
        control->setObjectName(toQString(spec.name));
        control->setAccessibleName(toQString(spec.accessibleName));
        control->installEventFilter(this);
        m_controls.at(i) = control;
    }
    m_r = qobject_cast<QLineEdit*>(m_controls[form::ControlR]);
    m_trouver = qobject_cast<QPushButton*>(m_controls[form::ControlTrouver]);
    m_b = qobject_cast<QLineEdit*>(m_controls[form::ControlB]);
    m_a = qobject_cast<QLineEdit*>(m_controls[form::ControlA]);
    m_label1 = qobject_cast<QLabel*>(m_controls[form::ControlLabel1]);
    m_label1->setBuddy(m_r);
    connect(m_trouver, &QPushButton::clicked, this, &Form1::startFind);
    // The tooltip tells the result; once the user edits r it no longer does.
    connect(m_r, &QLineEdit::textEdited, m_r, [this] { m_r->setToolTip({}); });

    // Labels hold a tab position but take no focus.
    QWidget* previous = nullptr;
    for (const form::ControlIndex index : form::tabOrder()) {
        QWidget* control = m_controls.at(index);
        if (control->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
}

// The whole twip grid grows together, just enough that every text shows whole.
void Form1::placeControls()
{
    std::array<form::PixelSize, form::ControlCount> needed {};
    for (std::size_t i = 0; i < form::ControlCount; ++i)
        needed.at(i) = neededSize(m_controls.at(i));
    // Qt lays out in device-independent pixels, 96 to the inch.
    const double scale = form::pixelsPerTwip(form::kDesignDpi, needed);

    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        const QRect box = toQRect(form::toPixels(form::kControls.at(i).twips, scale));
        if (form::kControls.at(i).kind == form::ControlKind::Label)
            m_controls.at(i)->setGeometry({ box.topLeft(), m_controls.at(i)->sizeHint() }); // sized to its caption
        else
            m_controls.at(i)->setGeometry(box);
    }

    const form::PixelSize client = form::clientPixels(scale);
    setFixedSize(client.width, client.height);
    if (const QScreen* screen = this->screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void Form1::startFind()
{
    if (m_run)
        return;
    m_textA = m_a->text();
    // Posted to this window: if the window goes first, the notice goes with it.
    m_run = std::make_unique<form::FindRun>(m_textA.toStdString(), m_b->text().toStdString(), [this] {
        QMetaObject::invokeMethod(this, &Form1::finishFind, Qt::QueuedConnection);
    });
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_progressDelay.start();
}

void Form1::showProgress()
{
    if (!m_run || m_progressDialog)
        return;
    const QString title = toQString(form::kWindowTitle);
    m_progressDialog = new QProgressDialog(QStringLiteral("Calcul en cours…"), QStringLiteral("Annuler"), 0, 0, this);
    m_progressDialog->setObjectName(QStringLiteral("progressDialog"));
    m_progressDialog->setWindowTitle(title);
    // Not modal: a modal dialog would keep the window from being closed.
    m_progressDialog->setWindowModality(Qt::NonModal);
    m_progressDialog->setAutoClose(false);
    m_progressDialog->setAutoReset(false);
    m_progressDialog->setMinimumDuration(0);
    m_progressDialog->setMinimumWidth(m_progressDialog->fontMetrics().horizontalAdvance(title) * 3);
    m_progressBar = new QProgressBar(m_progressDialog);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setAccessibleName(QStringLiteral("Progression du calcul"));
    m_progressDialog->setBar(m_progressBar);
    connect(m_progressDialog, &QProgressDialog::canceled, this, &Form1::cancelFind);
    // Esc rejects the dialog, which hides it without a close event and so
    // without `canceled`: the run would go on with no way to stop it.
    connect(m_progressDialog, &QProgressDialog::rejected, this, &Form1::cancelFind);
    updateProgress();
    placeProgressDialog();
    m_progressDialog->show();
    m_progressTimer.start();
}

// Just below the window, so that its title bar stays free to drag it by;
// over its client area when the screen has no room below.
void Form1::placeProgressDialog()
{
    m_progressDialog->adjustSize();
    const QRect window = frameGeometry();
    // The dialog's frame is not known before it shows: allow the window's own.
    const QSize size = m_progressDialog->size() + (window.size() - this->size());
    QPoint topLeft(window.center().x() - size.width() / 2, window.bottom() + 1 + kDialogGap);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        if (topLeft.y() + size.height() > area.bottom())
            topLeft.setY(geometry().top());
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    m_progressDialog->move(topLeft);
}

void Form1::updateProgress()
{
    if (!m_run || !m_progressDialog)
        return;
    const std::optional<double> fraction = m_run->fractionDone();
    if (!fraction)
        return; // a busy bar until the length of the run is known
    constexpr int kSteps = 1000;
    m_progressDialog->setMaximum(kSteps);
    m_progressDialog->setValue(static_cast<int>(*fraction * kSteps));
    m_progressBar->setFormat(toQString(form::percentText(*fraction)));
}

void Form1::cancelFind()
{
    if (m_run)
        m_run->stop();
}

void Form1::finishFind()
{
    if (!m_run)
        return;
    const form::PressOutcome outcome = m_run->finish();
    endFind();
    switch (outcome.kind) {
    case form::PressOutcome::Kind::Result:
        showResult(outcome.resultIsA ? m_textA : toQString(outcome.result));
        break;
    case form::PressOutcome::Kind::Failure:
        showFailure(outcome.message);
        break;
    case form::PressOutcome::Kind::Nothing:
        break;
    }
}

void Form1::endFind()
{
    m_progressDelay.stop();
    m_progressTimer.stop();
    if (m_progressDialog) {
        delete m_progressDialog;
        activateWindow(); // back from the dialog, ready for the next press
    }
    m_progressBar = nullptr;
    m_run.reset();
    QApplication::restoreOverrideCursor();
}

void Form1::showResult(const QString& text)
{
    // setText tells assistive technology of the new text (a text-changed
    // event), which screen readers read out without the focus moving.
    m_r->setText(text);
    m_r->setCursorPosition(0); // a long result shows its leading digits
    const int room = m_r->contentsRect().width() - m_r->textMargins().left() - m_r->textMargins().right();
    // Measuring a megabyte of text would take long: past a screenful it cannot fit anyway.
    const bool fits = text.size() < 1000 && m_r->fontMetrics().horizontalAdvance(text) <= room;
    m_r->setToolTip(fits ? QString() : toQString(form::elidedMiddle(text.toStdString(), kToolTipEnds)));
}

void Form1::showFailure(const form::Message& message)
{
    auto* box = new QMessageBox(QMessageBox::Warning, toQString(message.title), toQString(message.headline),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("failureMessage"));
    // The user's text is shown as it is, never read as markup.
    box->setTextFormat(Qt::PlainText);
    const QString detail = toQString(message.detail);
    box->setInformativeText(detail);
    widenToShowWhole(box, toQString(message.title), detail);
    // The isolates that keep a quoted text's direction are for the eye only.
    const QString spoken = toQString(form::withoutIsolates(message.detail));
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setAccessibleName(spoken);
    box->setAccessibleDescription(spoken);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Back to the field at fault, ready to be typed over.
    auto* field = qobject_cast<QLineEdit*>(m_controls.at(message.field));
    connect(box, &QMessageBox::finished, this, [this, field] {
        activateWindow();
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    });
    box->open();
}

void Form1::closeEvent(QCloseEvent* event)
{
    if (m_run)
        endFind();
    event->accept();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (m_run)
        return filterWhileFinding(event);
    // Enter on the focused button presses it, as Space does; it is no
    // default button, so Enter in a field still does nothing.
    if (watched == m_trouver && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        m_trouver->animateClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Swallows the user's input while a press is worked on; Esc stops it, as the
// progress dialog says.
bool Form1::filterWhileFinding(QEvent* event)
{
    if (!isInput(event->type()))
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        cancelFind();
    event->accept();
    return true;
}
