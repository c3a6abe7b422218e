#pragma once

#include <cctype>
#include <string>

namespace plot {

// Names parameterised tests from their cases' own names.
struct CaseName {
  template <typename Info>
  std::string operator()(const Info& testInfo) const {
    std::string name;
    for (char c : std::string(testInfo.param.name))
      name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return name;
  }
};

}  // namespace plot
