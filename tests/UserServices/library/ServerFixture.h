/*
 * Gives a test the built library, registered in a store file of the test's own, and fake sites to
 * put its controls on. Registration runs before the test body, and the registry then creates
 * controls by name from that same store. A test of the bar wraps the created control in the widget
 * finder, which shows the widget first and then finds and clicks its parts.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "library/MemberIds.h"
#include "library/loader/ComponentRegistry.h"
#include "library/loader/ControlRef.h"
#include "library/loader/LoadedServer.h"
#include "platform/ControlSites.h"
#include "support/TempFolder.h"
#include "support/World.h"

namespace morvane::test {

// The library as built, loaded the way a host loads it.
inline std::filesystem::path LibraryFile() {
    // Raises when the file does not exist, so a library that was not built is reported here and
    // not as a failed load.
    return std::filesystem::canonical(MORVANE_LIBRARY_FILE);
}

// A store with the library registered in it by its own DllRegisterServer, and a fake
// platform to site the controls on.
class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override { server->Register(store); }

    GapBarSite BarSite() const { return {world.reporter, world.screen}; }
    loader::ControlRef CreateGapping() {
        // Create gets the address of the site, so the site is a member that stays valid after this
        // returns; a second call overwrites it.
        site = world.Site();
        return registry.Create("Morvane.Gapping", &site);
    }
    loader::ControlRef CreateGapBar() {
        barSite = BarSite();
        return registry.Create("Morvane.GapBar", &barSite);
    }

    // The order matters: the store's path needs the folder and the registry needs the path.
    // Destruction runs backwards, so the folder goes last.
    TempFolder folder;
    std::filesystem::path store = folder / "registry.json";
    std::shared_ptr<loader::LoadedServer> server = loader::LoadedServer::Load(LibraryFile());
    loader::ComponentRegistry registry{store};
    fake::World world;
    GappingSite site;
    GapBarSite barSite;
};

// The bar's Qt controls, found in the widget the control hands the host.
class BarWidgets {
  public:
    explicit BarWidgets(const loader::ControlRef& bar) : m_widget(bar.Widget()) {
        if (m_widget == nullptr) {
            throw std::runtime_error("the bar shows no widget");
        }
        m_widget->show();
        // A window that is never exposed fails the test but does not stop it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_widget));
    }

    QWidget& Widget() const { return *m_widget; }
    QCheckBox& Check1() const { return *Find<QCheckBox>("Check1"); }
    QComboBox& cboSize() const { return *Find<QComboBox>("cboSize"); }
    QToolBar& tbarButtons() const { return *Find<QToolBar>("tbarButtons"); }
    // Found by its position, not by name: the heal button must stay the toolbar's first action.
    QAction& HealButton() const { return *tbarButtons().actions().at(0); }

    void ClickGapUngap() const { QTest::mouseClick(&Check1(), Qt::LeftButton); }
    void ClickHeal() const {
        QTest::mouseClick(tbarButtons().widgetForAction(&HealButton()), Qt::LeftButton);
    }

  private:
    template <class T>
    T* Find(const char* name) const {
        // Matches type and object name together, in nested children too, so a renamed control or
        // one of another class gives null.
        T* found = m_widget->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) {
            throw std::runtime_error(std::string("the bar has no ") + name);
        }
        return found;
    }

    QWidget* m_widget;
};

}  // namespace morvane::test
