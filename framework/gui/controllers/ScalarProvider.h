#pragma once
// The contract of every value control: what it shows (ScalarProvider) and whom it tells of
// the user's gestures (ScalarDependent). A gesture is BeginChange, any number of
// ValueChanged, EndChange, broadcast to the control's dependents.
#include "core/notify/EZProvider.h"
#include "gui/event/ModifierKeys.h"

class ScalarProvider : public virtual EZProvider {
 public:
  virtual ~ScalarProvider() = default;
  virtual double GetValue() const = 0;
  virtual void SetValue(double value) = 0;
  virtual void SetRange(double minimum, double maximum) = 0;
  virtual void SetDefault(double value) = 0;
  virtual void EnableDefault(bool enable) = 0;
};

class ScalarDependent : public virtual EZDependent {
 public:
  virtual void BeginChange(ScalarProvider* control, ModifierKeys::Modifiers keys) = 0;
  virtual void ValueChanged(ScalarProvider* control, ModifierKeys::Modifiers keys) = 0;
  virtual void EndChange(ScalarProvider* control, ModifierKeys::Modifiers keys) = 0;
};
