#pragma once

#include "tools/SimPS2Contract.h"

#include <memory>

class TKeyboardSimulator;

// The simulated keyboard behind the PS/2 control node: the node stays while the keyboard
// restarts or is unplugged, the exchange then times out.
class TPS2Node {
public:
    explicit TPS2Node(std::shared_ptr<TKeyboardSimulator> simulator);

    // 0 or a negative errno.
    int Exchange(TSimPS2Exchange& exchange);

private:
    std::shared_ptr<TKeyboardSimulator> simulator_;
};
