#pragma once
// What the To and By actions of one node property share: the value they are made with (the end a To action
// lands on, or the change a By action adds) and the two-phase create that keeps it. The action reads the
// property it changes when it starts and writes it on every update; its clone is made from the same value.
#include "engine/Action.h"

namespace engine {

template <class Derived, class Value> class ValueAction : public ActionInterval {
public:
    static Derived* create(float duration, const Value& value) {
        return createObject<Derived>(duration, value);
    }
    bool init(float duration, const Value& value) {
        m_value = value;
        return initWithDuration(duration);
    }

protected:
    Value m_value{};
};

} // namespace engine
