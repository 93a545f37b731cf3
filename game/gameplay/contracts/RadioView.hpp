#pragma once
// A police-radio button that shows the state stored under "TelsizDurum". Two buttons switch
// that one key (the scene manager's and the equipment panel's); after a press each tells
// the other through a ContractRef<RadioView>, wired by the scene builder, so both icons
// show the new state. Main thread only.

namespace pc {

class RadioView {
 public:
  // Shows the stored state without switching it.
  virtual void TelsizGoster() = 0;

 protected:
  RadioView() = default;
  ~RadioView() = default;  // never deleted through the contract
  RadioView(const RadioView&) = default;
  RadioView& operator=(const RadioView&) = default;
};

}  // namespace pc
