#pragma once

namespace engine {
class Collider;
}

namespace ka {

// What a trap does to the body that set it off. Traps are found and called through this interface so
// that the arming rule (BaseTrap) stays the same for every kind.
class ITrap {
public:
    virtual ~ITrap() = default;

    // The trap's effect on the body whose collider `other` set it off.
    virtual void OnStart(engine::Collider& other) = 0;

protected:
    ITrap() = default;
    ITrap(const ITrap&) = default;
    ITrap& operator=(const ITrap&) = default;
};

} // namespace ka
