#pragma once
// How a pop-up screen tells whoever opened it (the hub) that it is closing. The opener implements it; the
// screen holds it without owning it and removes itself afterwards.
class closeLayerDelegate {
public:
    virtual void closeButton() = 0;

protected:
    ~closeLayerDelegate() = default;
};
