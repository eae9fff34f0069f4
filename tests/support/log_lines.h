#pragma once
// A log capture that answers where lines stand: the first line holding a fragment, how
// many hold it, and whether fragments came in a given order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace kestrel::test {

class LogLines : public engine::LogCapture {
public:
    // Position of the first line holding `fragment` at or after `from`; -1 when none.
    int LineOf(const std::string& fragment, int from = 0) const {
        const auto& all = lines();
        for (int i = from; i < static_cast<int>(all.size()); ++i)
            if (all[i].text.find(fragment) != std::string::npos) return i;
        return -1;
    }
    int CountLines(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }
    // Every fragment appears, in this order.
    void ExpectInOrder(const std::vector<std::string>& fragments) const {
        int at = 0;
        for (const std::string& f : fragments) {
            const int found = LineOf(f, at);
            ASSERT_GE(found, 0) << "missing, or out of order: " << f;
            at = found + 1;
        }
    }
};

}  // namespace kestrel::test
