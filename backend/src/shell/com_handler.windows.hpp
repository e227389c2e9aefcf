#pragma once

// WebView2 reports every outcome and event to a COM object with one Invoke method. Without WRL
// (mingw-w64 has none), this template makes such an object from a lambda.

#include <atomic>
#include <unknwn.h>
#include <utility>
#include <windows.h>

namespace quillix::shell {

// A COM object implementing `Interface` (identified by `interface_id`) whose Invoke calls `Fn`.
template <typename Interface, const IID& interface_id, typename Fn, typename... Args>
class ComHandler final : public Interface {
public:
  explicit ComHandler(Fn fn) : fn_(std::move(fn)) {}
  ComHandler(const ComHandler&) = delete;
  ComHandler& operator=(const ComHandler&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, interface_id)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return fn_(args...); }

private:
  ~ComHandler() = default;
  Fn fn_;
  std::atomic<ULONG> references_{1};
};

// A new handler for `Interface`, whose Invoke takes `Args`, holding one reference for the caller.
template <typename Interface, const IID& interface_id, typename... Args, typename Fn>
Interface* make_handler(Fn fn) {
  return new ComHandler<Interface, interface_id, Fn, Args...>(std::move(fn));
}

// Holds one COM reference and releases it when it goes out of scope.
template <typename T> class ComPtr {
public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }
  ~ComPtr() { reset(); }

  // Takes over a reference the caller already holds.
  static ComPtr adopt(T* pointer) {
    ComPtr held;
    held.pointer_ = pointer;
    return held;
  }
  // Adds a reference of its own.
  static ComPtr share(T* pointer) {
    if (pointer != nullptr) {
      pointer->AddRef();
    }
    return adopt(pointer);
  }
  void reset() {
    if (pointer_ != nullptr) {
      std::exchange(pointer_, nullptr)->Release();
    }
  }
  [[nodiscard]] T* get() const { return pointer_; }
  T* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }
  // For the system's functions that hand out a reference through a pointer to a pointer.
  T** put() {
    reset();
    return &pointer_;
  }

private:
  T* pointer_ = nullptr;
};

} // namespace quillix::shell
