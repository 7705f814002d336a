#pragma once

namespace Game::GlobalComponent {

// A part of a pooled object that is set up when the object is taken from the pool and torn down when it
// goes back.
class IInitable {
public:
    virtual ~IInitable() = default;
    virtual void Init() = 0;
    virtual void DeInit() = 0;

protected:
    IInitable() = default;
    IInitable(const IInitable&) = default;
    IInitable& operator=(const IInitable&) = default;
};

}  // namespace Game::GlobalComponent
