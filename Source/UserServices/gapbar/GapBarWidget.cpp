/*
 * Lays out the gap bar's controls from a fixed design in twips and sets their starting state.
 * Placer turns each design rectangle into pixels with the screen's factors, and the font goes
 * through the same conversion, so controls and text scale together. The size list and the heal
 * toolbar start disabled, to match the unchecked switch. No signals are connected here.
 */
#include "gapbar/GapBarWidget.h"

#include "gapbar/QtPictures.h"
#include "platform/Conversions.h"
#include "platform/Reference.h"
#include "resources/Pictures.h"

namespace morvane {

namespace {

// Positions and sizes in twips, from the bar's top left.
struct TwipRect {
    double left;
    double top;
    double width;
    double height;
};

// At 15 twips per pixel the design is 5220 / 15 = 348 pixels wide and 1965 / 15 = 131 high.
constexpr double kDesignWidth = 5220;
constexpr double kDesignHeight = 1965;
// The controls' 8-point type, in twips, so that text scales with the layout.
constexpr double kFontHeight = 160;

constexpr TwipRect kCheck1{60, 60, 1215, 255};
constexpr TwipRect kLblSize{1200, 80, 435, 195};
constexpr TwipRect kCboSize{1800, 0, 1575, 315};
constexpr TwipRect kTbarButtons{3480, 0, 1305, 375};
// The style row starts at 780 twips, below the toolbar's bottom edge at 375, so a bar shown less
// high than 780 twips shows only the first row.
constexpr TwipRect kLblStyle{0, 840, 555, 195};
constexpr TwipRect kIcboStyle{600, 780, 1575, 330};

class Placer {
  public:
    Placer(double twipsPerPixelX, double twipsPerPixelY)
        : m_twipsPerPixelX(twipsPerPixelX), m_twipsPerPixelY(twipsPerPixelY) {}

    // Both factors must be non-zero. Left and width are converted separately, so a right edge can
    // land a pixel away from where converting their sum would put it.
    int X(double twips) const { return platform::ToLong(twips / m_twipsPerPixelX); }
    int Y(double twips) const { return platform::ToLong(twips / m_twipsPerPixelY); }

    void Place(QWidget& control, const TwipRect& at) const {
        control.setGeometry(X(at.left), Y(at.top), X(at.width), Y(at.height));
    }

  private:
    double m_twipsPerPixelX;
    double m_twipsPerPixelY;
};

}  // namespace

// Each control gets this widget as its parent, so Qt deletes it with the bar and the raw pointers
// need no cleanup. The heal action stays null until the toolbar creates it below.
GapBarWidget::GapBarWidget(double twipsPerPixelX, double twipsPerPixelY)
    : m_imlEnabledButtons(EnabledButtons()),
      m_imlDisabledButtons(DisabledButtons()),
      m_imlStyles(Styles()),
      m_check1(new QCheckBox(QStringLiteral("Gap/Ungap"), this)),
      m_lblSize(new QLabel(QStringLiteral("Size:"), this)),
      m_cboSize(new QComboBox(this)),
      m_tbarButtons(new QToolBar(this)),
      m_healButton(nullptr),
      m_lblStyle(new QLabel(QStringLiteral("Style:"), this)),
      m_icboStyle(new QComboBox(this)) {
    const Placer placer(twipsPerPixelX, twipsPerPixelY);
    m_designSize = QSize(placer.X(kDesignWidth), placer.Y(kDesignHeight));

    QFont type = font();
    // A point is 20 twips, so 8 points are 160. Child controls inherit the font set on the bar.
    type.setPixelSize(placer.Y(kFontHeight));
    // The design widths were made for a narrow face.
    type.setStretch(QFont::SemiCondensed);
    setFont(type);

    m_check1->setObjectName(QStringLiteral("Check1"));
    // The command reads only the size: the tick unlocks the size and the heal button.
    m_check1->setToolTip(
        QStringLiteral("Tick to choose the gap size and to heal all gaps of the connector; "
                       "a click on the drawing gaps or ungaps either way"));
    const QString sizeTip = QStringLiteral(
        "Standard: a click gaps the crossing nearest it at the drawing's "
        "standard size, or ungaps the gap there. Manual: two clicks along "
        "the connector place a gap between them");

    m_lblSize->setObjectName(QStringLiteral("lblSize"));
    m_lblSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblSize->setEnabled(false);
    m_lblSize->setToolTip(sizeTip);

    m_cboSize->setObjectName(QStringLiteral("cboSize"));
    // The entries stand in the order of kStandardSize (0) and kManualSize (1); keep them in step.
    m_cboSize->addItems({QStringLiteral("Standard"), QStringLiteral("Manual Gap")});
    m_cboSize->setEnabled(false);
    m_cboSize->setToolTip(sizeTip);

    m_tbarButtons->setObjectName(QStringLiteral("tbarButtons"));
    m_tbarButtons->setMovable(false);
    m_tbarButtons->setFloatable(false);
    const auto& heal = platform::Use(m_imlEnabledButtons.Item(1));
    // Taking the icon size from the picture lets the button show it unscaled.
    m_tbarButtons->setIconSize(QSize(heal.Width(), heal.Height()));
    m_healButton =
        m_tbarButtons->addAction(ToButtonIcon(heal, platform::Use(m_imlDisabledButtons.Item(1))),
                                 QStringLiteral("Heal All Gaps on this object"));
    m_healButton->setToolTip(QStringLiteral("Heal All Gaps on this object"));
    // Like the size label and list beside the unchecked switch; Check1_Click keeps
    // it equal to the switch from the first click on.
    m_tbarButtons->setEnabled(false);

    m_lblStyle->setObjectName(QStringLiteral("lblStyle"));
    m_lblStyle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_icboStyle->setObjectName(QStringLiteral("icboStyle"));
    // Must come before setEditText, which has no effect on a list that is not editable.
    m_icboStyle->setEditable(true);
    m_icboStyle->setEditText(QStringLiteral("cboStyle"));
    const auto& style = platform::Use(m_imlStyles.Item(1));
    m_icboStyle->setIconSize(QSize(style.Width(), style.Height()));

    // No Qt layout manages these controls, so one added without a Place call would keep Qt's
    // default geometry.
    placer.Place(*m_check1, kCheck1);
    placer.Place(*m_lblSize, kLblSize);
    placer.Place(*m_cboSize, kCboSize);
    placer.Place(*m_tbarButtons, kTbarButtons);
    placer.Place(*m_lblStyle, kLblStyle);
    placer.Place(*m_icboStyle, kIcboStyle);
    resize(m_designSize);
}

// The cast is unchecked. It holds because QToolBar shows a plain action as a QToolButton, and only
// while the action is still in this toolbar.
QToolButton& GapBarWidget::HealButtonWidget() const {
    return *static_cast<QToolButton*>(m_tbarButtons->widgetForAction(m_healButton));
}

}  // namespace morvane
