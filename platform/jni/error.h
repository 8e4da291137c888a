#pragma once
// What goes wrong at the native boundary, as a C++ error: a Java exception
// thrown by a call (named by class and method, with the exception's own
// text), a method or class that is not there, or no Java VM at all.
#include <stdexcept>
#include <string>

namespace platform::jni {

class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform::jni
