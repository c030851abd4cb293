#pragma once
// Something with a percentage 0 … 100 that the progress actions drive (the progress timer node derives from
// it).
namespace engine {

class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

} // namespace engine
