#pragma once
// Typed broadcast: calls a member function of a listener interface on every attached
// dependent that implements it. Listener interfaces derive from EZDependent, so one object
// may implement several over a single Dependent. The message lives on the broadcaster's
// stack and refers to the caller's values; each is converted to the member's parameter type
// at the call.
#include "core/notify/Provider.h"
#include "core/util/Noncopyable.h"

class EZDependent : public virtual Dependent {};

class EZProvider : public virtual Provider, private Noncopyable<void> {
 public:
  template <typename Listener, typename P1, typename A1>
  void BroadcastMessage(void (Listener::*member)(P1), const A1& a1, Dependent* except = nullptr) {
    Message1<Listener, P1, A1> message(member, a1);
    Broadcast(message, except);
  }

  template <typename Listener, typename P1, typename P2, typename A1, typename A2>
  void BroadcastMessage(void (Listener::*member)(P1, P2), const A1& a1, const A2& a2,
                        Dependent* except = nullptr) {
    Message2<Listener, P1, P2, A1, A2> message(member, a1, a2);
    Broadcast(message, except);
  }

  template <typename Listener, typename P1, typename P2, typename P3, typename A1, typename A2,
            typename A3>
  void BroadcastMessage(void (Listener::*member)(P1, P2, P3), const A1& a1, const A2& a2,
                        const A3& a3, Dependent* except = nullptr) {
    Message3<Listener, P1, P2, P3, A1, A2, A3> message(member, a1, a2, a3);
    Broadcast(message, except);
  }

 private:
  template <typename Listener>
  class Message : public ProviderMessenger {
   public:
    void Deliver(Dependent* dependent) override {
      if (auto* listener = dynamic_cast<Listener*>(dependent)) Invoke(listener);
    }
    virtual void Invoke(Listener* listener) = 0;
  };

  template <typename Listener, typename P1, typename A1>
  class Message1 final : public Message<Listener> {
   public:
    Message1(void (Listener::*m)(P1), const A1& a1) : fMember(m), fA1(&a1) {}
    void Invoke(Listener* l) override { (l->*fMember)(*fA1); }

   private:
    void (Listener::*fMember)(P1);
    const A1* fA1;
  };

  template <typename Listener, typename P1, typename P2, typename A1, typename A2>
  class Message2 final : public Message<Listener> {
   public:
    Message2(void (Listener::*m)(P1, P2), const A1& a1, const A2& a2)
        : fMember(m), fA1(&a1), fA2(&a2) {}
    void Invoke(Listener* l) override { (l->*fMember)(*fA1, *fA2); }

   private:
    void (Listener::*fMember)(P1, P2);
    const A1* fA1;
    const A2* fA2;
  };

  template <typename Listener, typename P1, typename P2, typename P3, typename A1, typename A2,
            typename A3>
  class Message3 final : public Message<Listener> {
   public:
    Message3(void (Listener::*m)(P1, P2, P3), const A1& a1, const A2& a2, const A3& a3)
        : fMember(m), fA1(&a1), fA2(&a2), fA3(&a3) {}
    void Invoke(Listener* l) override { (l->*fMember)(*fA1, *fA2, *fA3); }

   private:
    void (Listener::*fMember)(P1, P2, P3);
    const A1* fA1;
    const A2* fA2;
    const A3* fA3;
  };
};
