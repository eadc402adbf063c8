#pragma once
// A callable for the tables every kind fills at start-up (field readers and
// writers, contact handlers, makers, layouts): a plain function pointer and
// up to 16 bytes of trivially copyable state (a member pointer, a table
// row's address, two numbers). Unlike std::function, a lambda stored here
// costs one small function, not a class with a vtable, copy, destroy and
// type information: the browser downloads every one of them.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace mv {

template <class Sig>
class SmallFn;

template <class R, class... Args>
class SmallFn<R(Args...)> {
 public:
  SmallFn() = default;
  SmallFn(std::nullptr_t) {}  // NOLINT: empty, as std::function's
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, SmallFn> && std::is_invocable_r_v<R, const F&, Args...>)
      SmallFn(F f)  // NOLINT: converts like std::function
      : call_(&invoke<F>) {
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "SmallFn holds only plain state: member pointers, addresses, numbers");
    static_assert(sizeof(F) <= kState && alignof(F) <= kAlign, "SmallFn holds at most 16 bytes of state");
    ::new (static_cast<void*>(state_)) F(f);
  }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(Args... args) const { return call_(state_, std::forward<Args>(args)...); }

 private:
  static constexpr std::size_t kState = 16, kAlign = 8;
  template <class F>
  static R invoke(const unsigned char* state, Args... args) {
    return (*std::launder(reinterpret_cast<const F*>(state)))(std::forward<Args>(args)...);
  }
  R (*call_)(const unsigned char*, Args...) = nullptr;
  alignas(kAlign) unsigned char state_[kState] = {};
};

}  // namespace mv
