/*
 * Puts a GapBar behind the binary interface. Calls arrive through ControlObject, which checks them
 * against the type information and hands them to Call; there a constant table turns them into
 * calls of the C++ members. Events run the other way: the bar calls this object as its listener,
 * and the object raises them to the advised sinks.
 */
#include "library/GapBarObject.h"

#include <QWidget>

#include "library/MemberIds.h"
#include "library/MemberTable.h"

namespace morvane::server {

namespace {

using automation::Arguments;
using automation::FromBool;
using automation::FromLong;
using automation::FromText;
using typeinfo::FunctionKind;

// Name and kind together are the key, since a property has a get row and a put row under one name.
// A put of Caption passes over both RibbonBar rows and the Caption get, then runs SetCaption with
// argument 0. Rows without an answer leave the result untouched.
constexpr MemberRow<GapBar> kMembers[] = {
    {"RibbonBar", FunctionKind::PropertyGet,
     [](GapBar& b, const Arguments&, MvValue& r) { r = FromBool(b.RibbonBar()); }},
    {"RibbonBar", FunctionKind::PropertyPut,
     [](GapBar& b, const Arguments& a, MvValue&) { b.SetRibbonBar(a.Bool(0)); }},
    {"Caption", FunctionKind::PropertyGet,
     [](GapBar& b, const Arguments&, MvValue& r) { r = FromText(b.Caption()); }},
    {"Caption", FunctionKind::PropertyPut,
     [](GapBar& b, const Arguments& a, MvValue&) { b.SetCaption(a.Text(0)); }},
    {"PreferredWidth", FunctionKind::PropertyGet,
     [](GapBar& b, const Arguments&, MvValue& r) { r = FromLong(b.PreferredWidth()); }},
    {"PreferredWidth", FunctionKind::PropertyPut,
     [](GapBar& b, const Arguments& a, MvValue&) { b.SetPreferredWidth(a.Long(0)); }},
    {"PreferredHeight", FunctionKind::PropertyGet,
     [](GapBar& b, const Arguments&, MvValue& r) { r = FromLong(b.PreferredHeight()); }},
    {"PreferredHeight", FunctionKind::PropertyPut,
     [](GapBar& b, const Arguments& a, MvValue&) { b.SetPreferredHeight(a.Long(0)); }},
    {"PreferredDockState", FunctionKind::PropertyGet,
     [](GapBar& b, const Arguments&, MvValue& r) { r = FromLong(b.PreferredDockState()); }},
    {"PreferredDockState", FunctionKind::PropertyPut,
     [](GapBar& b, const Arguments& a, MvValue&) { b.SetPreferredDockState(a.Long(0)); }},
    {"GappingEnabled", FunctionKind::Method,
     [](GapBar& b, const Arguments&, MvValue& r) { r = FromBool(b.GappingEnabled()); }},
    {"GapSize", FunctionKind::Method,
     [](GapBar& b, const Arguments&, MvValue& r) { r = FromLong(b.GapSize()); }},
    {"EnableHealButton", FunctionKind::Method,
     [](GapBar& b, const Arguments& a, MvValue&) { b.EnableHealButton(a.Bool(0)); }},
};

}  // namespace

GapBarObject::GapBarObject(const GapBarSite& site)
    : ControlObject(typeinfo::Library().Entry("GapBar")), m_bar(site.errorReporter, site.screen) {
    m_bar.Advise(this);
}

GapBarObject::~GapBarObject() {
    // The body runs before m_bar is destroyed, so the bar is told to forget this listener while
    // both still exist.
    m_bar.Unadvise(this);
}

void GapBarObject::Call(const typeinfo::Function& function, const automation::Arguments& args,
                        MvValue& result) {
    CallMember<GapBar>(kMembers, m_bar, function, args, result);
}

void* GapBarObject::Widget() {
    // void* drops the type, so the pointer is first made a QWidget*, the type a reader has to cast
    // it back to.
    return static_cast<QWidget*>(&m_bar.Widget());
}

void GapBarObject::HealAllGaps() {
    // An error raised for a failing sink passes from here back into the bar.
    RaiseEvent(dispid::HealAllGaps);
}

}  // namespace morvane::server
