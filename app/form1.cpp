#include "form1.h"

#include "announcer.h"
#include "failuremessage.h"
#include "layout.h"
#include "placement.h"
#include "qtext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace form = zolk::form;

namespace {

QWidget* createControl(const form::ControlSpec& spec, QWidget* parent)
{
    const QString text = toQString(spec.text);
    switch (spec.kind) {
    case form::ControlKind::TextField: {
        auto* edit = new QLineEdit(text, parent);
        edit->setMaxLength(std::numeric_limits<int>::max()); // the fields set no limit of their own
        return edit;
    }
    case form::ControlKind::PushButton: // outside a dialog, no default button: the keys' table says what Enter does
        return new QPushButton(text, parent);
    case form::ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    }
    return nullptr;
}

// How wide the field must be to show `text` whole: the text, Qt's 2 pixels
// of margin each side of it, the text margins, and the frame.
int widthToShow(const QLineEdit* field, const QString& text)
{
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    const QMargins margins = field->textMargins();
    return field->fontMetrics().horizontalAdvance(text) + 2 * frame + 4 + margins.left() + margins.right() + 1;
}

// What a control needs to show its content whole, in pixels.
form::PixelSize neededSize(const QWidget* control)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        return { widthToShow(field, field->text()), field->minimumSizeHint().height() };
    const QSize needed = control->sizeHint();
    return { needed.width(), needed.height() };
}

QRect toQRect(const form::PixelRect& rect)
{
    return { rect.left, rect.top, rect.width, rect.height };
}

form::PixelRect toPixelRect(const QRect& rect)
{
    return { rect.left(), rect.top(), rect.width(), rect.height() };
}

form::Key keyOf(const QEvent* event)
{
    const auto* key = static_cast<const QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        return form::Key::Enter;
    return key->key() == Qt::Key_Escape ? form::Key::Escape : form::Key::Other;
}

// The event in the keys' table's terms. A shortcut is Trouver's access key,
// the only one the window has; the question whether one may take a key is
// asked as the key goes down.
form::UserInput toUserInput(QEvent* event, form::ControlIndex control)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return { form::InputKind::KeyDown, keyOf(event), control };
    case QEvent::KeyRelease:
        return { form::InputKind::KeyUp, keyOf(event), control };
    case QEvent::ShortcutOverride:
        return { form::InputKind::KeyDown, form::Key::Other, control };
    case QEvent::Shortcut:
        return { form::InputKind::KeyDown, form::Key::AccessKey, control };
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
        return { form::InputKind::Pointer, form::Key::Other, control };
    default:
        return { form::InputKind::Other, form::Key::Other, control };
    }
}

} // namespace

Form1::Form1(QWidget* parent, form::StartRun startRun, form::Press::Clock clock)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_press(*this, std::move(startRun), std::move(clock))
{
    installAccessibleRoles();
    setObjectName(toQString(form::kWindowName));
    setWindowTitle(toQString(form::text::kWindowTitle));
    createControls();
    placeControls();
    placeOnScreen();
    m_announcer = new Announcer(this);
    installEventFilter(this); // input to the window itself

    m_pressTimer.setObjectName(QStringLiteral("pressTimer"));
    m_pressTimer.setParent(this); // found by name, like the controls; destroyed as a member first
    // Each press waits its own half-second; a coarse timer may fire early.
    m_pressTimer.setTimerType(Qt::PreciseTimer);
    m_pressTimer.setSingleShot(true);
    connect(&m_pressTimer, &QTimer::timeout, this, [this] { m_press.tick(); });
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
    qobject_cast<QLabel*>(m_controls[form::ControlLabel1])->setBuddy(m_r);
    connect(m_trouver, &QPushButton::clicked, this, &Form1::startPress);
    connect(m_r, &QLineEdit::textEdited, this, [this] { m_press.resultEdited(); });

    const auto order = form::focusOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(m_controls.at(order.at(i - 1)), m_controls.at(order.at(i)));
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
        const form::ControlSpec& control = form::kControls.at(i);
        m_controls.at(i)->setGeometry(
            toQRect(form::controlPlace(control.kind, form::toPixels(control.twips, scale), needed.at(i))));
    }

    const form::PixelSize client = form::clientPixels(scale);
    setFixedSize(client.width, client.height);
}

// Before the window shows, its frame is not known: its client area is centred.
void Form1::placeOnScreen()
{
    if (const QScreen* screen = this->screen())
        setGeometry(toQRect(form::form1Place(toPixelRect(screen->availableGeometry()), { width(), height() })));
}

void Form1::startPress()
{
    m_press.start(m_a->text().toStdString(), m_b->text().toStdString());
}

void Form1::keepTextOfA()
{
    m_textOfA = m_a->text();
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_press.windowShown();
}

void Form1::closeEvent(QCloseEvent* event)
{
    m_press.close();
    event->accept();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    return filterInput(watched, event) || QWidget::eventFilter(watched, event);
}

bool Form1::filterInput(QObject* watched, QEvent* event)
{
    const auto control = static_cast<form::ControlIndex>(std::ranges::find(m_controls, watched) - m_controls.begin());
    if (!m_press.filterInput(toUserInput(event, control)))
        return false;
    event->accept();
    return true;
}

void Form1::pressTrouver()
{
    m_trouver->animateClick();
}

void Form1::postRunDone()
{
    // Posted to this window: if the window goes first, the notice goes with it.
    QMetaObject::invokeMethod(this, [this] { m_press.runDone(); }, Qt::QueuedConnection);
}

void Form1::scheduleTick(std::chrono::milliseconds delay)
{
    m_pressTimer.start(delay);
}

void Form1::cancelTick()
{
    m_pressTimer.stop();
}

void Form1::setBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Form1::showProgress()
{
    const QString title = toQString(form::text::kProgressTitle);
    const QString line = toQString(form::text::kProgressLine);
    m_progressWindow = new QProgressDialog(line, toQString(form::text::kCancelCaption), 0, 0, this);
    m_progressWindow->setObjectName(QStringLiteral("progressWindow"));
    m_progressWindow->setWindowTitle(title);
    m_progressWindow->setWindowModality(form::kProgressWindowModal ? Qt::WindowModal : Qt::NonModal);
    m_progressWindow->setAutoClose(false);
    m_progressWindow->setAutoReset(false);
    m_progressWindow->setMinimumDuration(0);
    const QFontMetrics metrics = m_progressWindow->fontMetrics();
    m_progressWindow->setMinimumWidth(
        form::progressContentWidth(metrics.horizontalAdvance(title), metrics.horizontalAdvance(line)));
    m_progressBar = new QProgressBar(m_progressWindow);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setAccessibleName(toQString(form::text::kProgressBarName));
    m_progressWindow->setBar(m_progressBar);
    // Annuler, or the close button, whose close event cancels the dialog too.
    connect(m_progressWindow, &QProgressDialog::canceled, this, [this] { m_press.cancel(); });
    // Esc rejects the dialog, which hides it without a close event and so
    // without `canceled`: the run would go on with no way to stop it.
    connect(m_progressWindow, &QProgressDialog::rejected, this, [this] { m_press.progressClosed(); });
    placeProgressWindow();
    m_progressWindow->show();
}

void Form1::placeProgressWindow()
{
    m_progressWindow->adjustSize();
    const QRect window = frameGeometry();
    // The dialog's frame is not known before it shows: allow the window's own.
    const QSize size = m_progressWindow->size() + (window.size() - this->size());
    const QRect area = screen() ? screen()->availableGeometry() : window;
    const form::PixelRect place = form::progressWindowPlace(toPixelRect(area), toPixelRect(window), geometry().top(),
                                                            { size.width(), size.height() }, form::kDesignDpi);
    m_progressWindow->move(place.left, place.top);
}

void Form1::setProgress(const form::ProgressState& state)
{
    if (!m_progressWindow)
        return;
    if (!state.steps) {
        m_progressWindow->setRange(0, 0); // a busy bar until the length of the run is known
        return;
    }
    m_progressWindow->setMaximum(form::kProgressSteps);
    m_progressWindow->setValue(*state.steps);
    m_progressBar->setFormat(toQString(state.percent));
}

void Form1::hideProgress()
{
    if (m_progressWindow) {
        delete m_progressWindow;
        activateWindow(); // back from the dialog, ready for the next press
    }
    m_progressBar = nullptr;
}

void Form1::showResult(const form::NewResult& result)
{
    const QString text = result.isTextOfA ? m_textOfA : toQString(result.text);
    m_r->setText(text);
    m_r->setCursorPosition(0); // a long result shows its leading digits
    const bool fits = widthToShow(m_r, toQString(result.toolTip)) <= m_r->width();
    m_r->setToolTip(toQString(form::resultToolTip(result, fits)));
    m_announcer->announce(toQString(result.announcement));
}

void Form1::clearResultTip()
{
    m_r->setToolTip({});
}

// Not modal to Qt, which would drop the keys that reach the window before
// the message has the keyboard: the press holds back the window's input
// while the message is open, and sends its Enter and Esc to the message.
void Form1::showMessage(const form::Message& message)
{
    m_message = new FailureMessage(message, this);
    m_message->setAttribute(Qt::WA_DeleteOnClose);
    m_message->setWindowModality(Qt::NonModal);
    connect(m_message, &QDialog::finished, this, [this] { m_press.messageClosed(); });
    m_message->show();
}

void Form1::closeMessage()
{
    if (m_message)
        m_message->accept();
}

void Form1::focusField(form::ControlIndex field)
{
    if (isVisible() && !isActiveWindow())
        activateWindow();
    auto* edit = qobject_cast<QLineEdit*>(m_controls.at(field));
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}
