// An owning pointer to a COM interface for the container: one reference, released when the
// pointer goes, so that every early return on a failed call still gives back what it took.
#pragma once

#include "platform/com/unknown.h"

#include <utility>

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already holds.
    explicit ComPtr(T* adopted) : ptr_(adopted) {}
    ComPtr(const ComPtr& other) : ptr_(other.ptr_) {
        if (ptr_ != nullptr)
            ptr_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(ptr_, other.ptr_);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset() {
        if (T* old = std::exchange(ptr_, nullptr))
            old->Release();
    }

    // The slot a call fills with a new reference; whatever was held is released first.
    T** put() {
        reset();
        return &ptr_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

    // Interface riid of the same object, or an empty pointer when it has none.
    template <typename U>
    ComPtr<U> query(REFIID riid) const {
        ComPtr<U> other;
        if (ptr_ == nullptr || FAILED(ptr_->QueryInterface(riid, other.put_void())))
            other.reset();
        return other;
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

private:
    T* ptr_ = nullptr;
};
