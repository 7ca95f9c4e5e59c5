#pragma once
// Whether the internet can be reached.

namespace eng {

class Reachability {
  public:
    virtual ~Reachability() = default;
    // True when the internet is reachable now.
    virtual bool online() const = 0;
};

}  // namespace eng
