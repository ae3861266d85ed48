#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSize>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "resources/ImageList.h"

namespace morvane {

// The bar's controls as laid out at design time, placed in pixels with the screen's
// twips-per-pixel factors. It holds no behaviour: GapBar drives it and handles its
// signals.
class GapBarWidget final : public QWidget {
  public:
    GapBarWidget(double twipsPerPixelX, double twipsPerPixelY);

    // The design size; the ribbon shows what its preferred size leaves visible.
    QSize sizeHint() const override { return m_designSize; }

    QCheckBox& Check1() const { return *m_check1; }
    QLabel& lblSize() const { return *m_lblSize; }
    QComboBox& cboSize() const { return *m_cboSize; }
    QToolBar& tbarButtons() const { return *m_tbarButtons; }
    // Button 1 of the toolbar, "Heal All Gaps on this object", and the widget that shows it.
    QAction& HealButton() const { return *m_healButton; }
    QToolButton& HealButtonWidget() const;
    QLabel& lblStyle() const { return *m_lblStyle; }
    QComboBox& icboStyle() const { return *m_icboStyle; }

    const ImageList& imlEnabledButtons() const { return m_imlEnabledButtons; }
    const ImageList& imlDisabledButtons() const { return m_imlDisabledButtons; }
    const ImageList& imlStyles() const { return m_imlStyles; }

  private:
    ImageList m_imlEnabledButtons;
    ImageList m_imlDisabledButtons;
    ImageList m_imlStyles;
    QSize m_designSize;
    QCheckBox* m_check1;
    QLabel* m_lblSize;
    QComboBox* m_cboSize;
    QToolBar* m_tbarButtons;
    QAction* m_healButton;
    QLabel* m_lblStyle;
    QComboBox* m_icboStyle;
};

}  // namespace morvane
