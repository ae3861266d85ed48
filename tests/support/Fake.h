#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "platform/Object.h"
#include "support/Journal.h"

namespace morvane::fake {

// What every fake shares: its label, and the journal it records each call in.
class Fake : public virtual platform::Object {
  public:
    Fake(std::shared_ptr<Journal> journal, std::string kind, std::string label)
        : m_journal(std::move(journal)), m_kind(std::move(kind)), m_label(std::move(label)) {}

    const std::string& Label() const { return m_label; }
    Journal& GetJournal() const { return *m_journal; }

  protected:
    // Records "Kind.member(arguments)"; raises when a failure rule strikes.
    void Call(const std::string& member, std::string arguments = {}) const {
        m_journal->Record(m_label, m_kind + "." + member, std::move(arguments));
    }
    const std::shared_ptr<Journal>& SharedJournal() const { return m_journal; }

  private:
    std::shared_ptr<Journal> m_journal;
    std::string m_kind;
    std::string m_label;
};

// How an argument is written in the journal: numbers as they read back, booleans as
// True / False, strings quoted, objects by label ("Nothing" when empty).
std::string Describe(double value);
std::string Describe(std::int32_t value);
std::string Describe(std::int16_t value);
std::string Describe(bool value);
std::string Describe(const std::string& value);
std::string Describe(const char* value);
std::string Describe(platform::Along side);
std::string Describe(const platform::Object* object);
template <class T>
std::string Describe(const platform::Ref<T>& object) {
    return Describe(static_cast<const platform::Object*>(object.get()));
}

template <class First, class... Rest>
std::string Arguments(const First& first, const Rest&... rest) {
    std::string text = Describe(first);
    ((text += ", " + Describe(rest)), ...);
    return text;
}

// An object with no member at all, for "not a connector" and "no such member".
class PlainObject final : public Fake {
  public:
    PlainObject(std::shared_ptr<Journal> journal, std::string label)
        : Fake(std::move(journal), "PlainObject", std::move(label)) {}
};

}  // namespace morvane::fake
