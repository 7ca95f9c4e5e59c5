#pragma once
// The reachability double of tests and scripts: online or not, as set.

#include "engine/services/Reachability.h"

namespace eng {

class ScriptedReachability : public Reachability {
  public:
    bool isOnline = true;  // the answer
    bool online() const override { return isOnline; }
};

}  // namespace eng
