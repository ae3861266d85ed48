#include "library/GapBarObject.h"

#include <QWidget>

#include "library/MemberIds.h"
#include "library/PublishedMembers.h"

namespace morvane::server {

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
    CallMember(GapBarMembers(), m_bar, function, args, result);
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
