#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/VehicleController.h"

namespace cs {
namespace {

// Groups of the trigger world. A pair is tested only when one side is a
// trigger and one side has a body, which the masks below encode.
constexpr int kTriggerStatic = 1;
constexpr int kTriggerBody = 2;
constexpr int kSolidStatic = 4;
constexpr int kSolidBody = 8;

int MaskOf(int group) {
  switch (group) {
    case kTriggerStatic:
      return kTriggerBody | kSolidBody;
    case kTriggerBody:
      return kTriggerStatic | kTriggerBody | kSolidStatic | kSolidBody;
    case kSolidStatic:
      return kTriggerBody;
    default:
      return kTriggerStatic | kTriggerBody;
  }
}

// Metres the trigger world's bounds of a moving body part reach beyond the
// part, so that its broadphase entry is moved only when the part leaves
// them (a car at speed: every few steps), not every step. The broadphase
// then offers a few more pairs, which the exact test turns down.
constexpr float kMovingBoundsSlack = 16.0f;

// What a Bullet object of the dynamics world stands for (its user index).
constexpr int kStaticGeometry = 1;
constexpr int kBody = 2;

// A layout with scale: position and rotation in some frame, and the scale
// that applies to lengths below it.
struct Pose {
  glm::vec3 p{0.0f};
  glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 s{1.0f};
};

// `t`'s layout in the frame of its ancestor `stop` (whose scale is `base.s`),
// or in the world when `stop` is null. One walk up the tree, composed from
// the top down the way Transform composes.
Pose PoseIn(const Transform& t, const Transform* stop, const Pose& base) {
  if (&t == stop) return base;
  const Transform* parent = t.parent();
  // A root in the world: the identity base would leave its layout as it is.
  if (parent == nullptr && stop == nullptr && base.s == glm::vec3(1.0f) &&
      base.p == glm::vec3(0.0f) && base.q == glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
    return {t.localPosition(), t.localRotation(), t.localScale()};
  const Pose above = (parent == nullptr || parent == stop) ? base : PoseIn(*parent, stop, base);
  return {above.p + above.q * (above.s * t.localPosition()), above.q * t.localRotation(),
          above.s * t.localScale()};
}

Pose WorldPose(const Transform& t) {
  return PoseIn(t, nullptr, Pose{});
}

btVector3 ToBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(glm::quat q) {
  btQuaternion out(q.x, q.y, q.z, q.w);
  return out.normalized();
}
glm::quat ToGlm(const btQuaternion& q) {
  return glm::normalize(glm::quat(q.w(), q.x(), q.y(), q.z()));
}
btTransform ToBt(glm::vec3 p, glm::quat q) {
  return btTransform(ToBt(q), ToBt(p));
}

const btBoxShape* AsBox(const btCollisionShape& shape) {
  return shape.getShapeType() == BOX_SHAPE_PROXYTYPE ? static_cast<const btBoxShape*>(&shape)
                                                     : nullptr;
}
const btSphereShape* AsSphere(const btCollisionShape& shape) {
  return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE ? static_cast<const btSphereShape*>(&shape)
                                                        : nullptr;
}
const btCompoundShape* AsCompound(const btCollisionShape& shape) {
  return shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE
             ? static_cast<const btCompoundShape*>(&shape)
             : nullptr;
}

// Exact ray tests against the shapes this world makes (boxes, spheres and
// compounds of them), over Bullet's broadphase. Bullet's own convex ray cast
// is decimetres off on road-sized boxes, which makes suspensions jitter.
// A ray that starts inside a shape does not hit it (as in Bullet).
class ExactRay : public btBroadphaseRayCallback {
 public:
  ExactRay(const btVector3& from, const btVector3& to, const btCollisionObject* except)
      : from_(from), to_(to), except_(except) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == except_ || !object->hasContactResponse() || proxy->m_collisionFilterMask == 0)
      return true;
    int child = -1;
    btVector3 normal;
    if (Shape(*object->getCollisionShape(), object->getWorldTransform(), normal, child)) {
      hit = object;
      hitNormal = normal;
      hitChild = child;
    }
    return true;
  }

  const btCollisionObject* hit = nullptr;
  btScalar fraction = 1.0f;  // of the way from `from` to `to`
  btVector3 hitNormal{0.0f, 1.0f, 0.0f};
  int hitChild = -1;  // the compound child hit, if any

 private:
  // Closer than `fraction`? Then updates it and the normal.
  bool Shape(const btCollisionShape& shape, const btTransform& pose, btVector3& normal,
             int& child) {
    if (const auto* compound = AsCompound(shape)) {
      bool any = false;
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (Shape(*compound->getChildShape(i), pose * compound->getChildTransform(i), normal,
                  child)) {
          child = i;
          any = true;
        }
      return any;
    }
    const btTransform inverse = pose.inverse();
    const btVector3 a = inverse(from_);
    const btVector3 d = inverse(to_) - a;
    if (const auto* box = AsBox(shape)) {
      const btVector3 h = box->getHalfExtentsWithMargin();
      btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
          if (a[i] < -h[i] || a[i] > h[i]) return false;
          continue;
        }
        btScalar t0 = (-h[i] - a[i]) / d[i];
        btScalar t1 = (h[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
          enter = t0;
          axis = i;
        }
        leave = std::min(leave, t1);
      }
      if (axis < 0 || enter > leave || enter < 0.0f || enter >= fraction) return false;
      btVector3 local(0.0f, 0.0f, 0.0f);
      local[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
      fraction = enter;
      normal = pose.getBasis() * local;
      return true;
    }
    if (const auto* sphere = AsSphere(shape)) {
      const btScalar r = sphere->getRadius();
      const btScalar qa = d.dot(d);
      const btScalar qb = a.dot(d);
      const btScalar qc = a.dot(a) - r * r;
      const btScalar disc = qb * qb - qa * qc;
      if (qa <= 0.0f || qc <= 0.0f || disc < 0.0f) return false;
      const btScalar t = (-qb - std::sqrt(disc)) / qa;
      if (t < 0.0f || t >= fraction) return false;
      fraction = t;
      normal = pose.getBasis() * (a + d * t).normalized();
      return true;
    }
    return false;
  }

  btVector3 from_;
  btVector3 to_;
  const btCollisionObject* except_;
};

// The suspension rays of a vehicle: Bullet's default raycaster hits the
// car's own chassis; this one does not.
class ChassisRaycaster : public btVehicleRaycaster {
 public:
  ChassisRaycaster(btDynamicsWorld& world, const btRigidBody& chassis)
      : world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    ExactRay ray(from, to, &chassis_);
    world_.getBroadphase()->rayTest(from, to, ray);
    const btRigidBody* body = ray.hit ? btRigidBody::upcast(ray.hit) : nullptr;
    if (!body) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, ray.fraction);
    result.m_hitNormalInWorld = ray.hitNormal.normalized();
    result.m_distFraction = ray.fraction;
    return const_cast<btRigidBody*>(body);
  }

 private:
  btDynamicsWorld& world_;
  const btRigidBody& chassis_;
};

// Exact overlap of two of this world's convex shapes (boxes and spheres),
// touching included. Triggers need a yes or no, not contact points, and
// this is several times cheaper than Bullet's narrowphase.
bool BoxesOverlap(const btVector3& ha, const btTransform& a, const btVector3& hb,
                  const btTransform& b) {
  // Separating axes of two oriented boxes: 3 + 3 face normals, 9 edge pairs.
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  const btVector3 d = b.getOrigin() - a.getOrigin();
  btScalar r[3][3], absR[3][3];
  btVector3 axisA[3], axisB[3];
  for (int i = 0; i < 3; ++i) {
    axisA[i] = ra.getColumn(i);
    axisB[i] = rb.getColumn(i);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = axisA[i].dot(axisB[j]);
      absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // parallel edges give a zero cross product
    }
  const btScalar t[3] = {d.dot(axisA[0]), d.dot(axisA[1]), d.dot(axisA[2])};
  for (int i = 0; i < 3; ++i) {
    const btScalar rB = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::abs(t[i]) > ha[i] + rB) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar rA = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > rA + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar rA = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const btScalar rB = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > rA + rB) return false;
    }
  }
  return true;
}

bool SphereBoxOverlap(const btVector3& centre, btScalar radius, const btVector3& h,
                      const btTransform& box) {
  const btVector3 local = box.invXform(centre);
  btVector3 nearest = local;
  for (int i = 0; i < 3; ++i) nearest[i] = std::clamp(local[i], -h[i], h[i]);
  return (local - nearest).length2() <= radius * radius;
}

bool ShapesOverlap(const btCollisionObject& x, const btCollisionObject& y) {
  const btCollisionShape* sx = x.getCollisionShape();
  const btCollisionShape* sy = y.getCollisionShape();
  const auto* bx = AsBox(*sx);
  const auto* by = AsBox(*sy);
  const auto* px = AsSphere(*sx);
  const auto* py = AsSphere(*sy);
  const btTransform& tx = x.getWorldTransform();
  const btTransform& ty = y.getWorldTransform();
  if (bx && by)
    return BoxesOverlap(bx->getHalfExtentsWithMargin(), tx, by->getHalfExtentsWithMargin(), ty);
  if (px && by)
    return SphereBoxOverlap(tx.getOrigin(), px->getRadius(), by->getHalfExtentsWithMargin(), ty);
  if (bx && py)
    return SphereBoxOverlap(ty.getOrigin(), py->getRadius(), bx->getHalfExtentsWithMargin(), tx);
  if (px && py) {
    const btScalar reach = px->getRadius() + py->getRadius();
    return (tx.getOrigin() - ty.getOrigin()).length2() <= reach * reach;
  }
  return false;
}

}  // namespace

struct PhysicsWorld::Impl {
  struct BodySlot;

  struct ColliderSlot {
    // What every step looks at comes first (one cache line).
    Collider* collider = nullptr;
    BodySlot* body = nullptr;
    bool needsBuild = true;
    // What the Bullet objects were built for.
    bool trigger = false;
    bool sensor = false;
    Collider::Shape shape = Collider::Shape::Box;
    glm::vec3 fieldHalf{-1.0f};  // halfExtents() when last looked at
    // What the pose below was made of, so that a collider whose chain has
    // not changed is not recomposed every step: the centre, the Transform
    // stamp when it was read (see Transform::movedStamp) and the scale.
    glm::vec3 poseCenter{0.0f};
    std::uint64_t poseStamp = 0;
    std::uint64_t id = 0;
    glm::vec3 extents{-1.0f};  // scaled half extents, metres
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btRigidBody> staticBody;   // solid geometry without a body
    std::unique_ptr<btCollisionObject> proxy;  // the trigger world's copy
    int childIndex = -1;                       // in the body's compound
    // Last pose given to Bullet: world for static ones, body frame for parts.
    glm::vec3 lastP{0.0f};
    glm::quat lastQ{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 poseScale{1.0f};
    // The trigger world's copy of a body part that is neither solid nor a
    // wheel: what its world pose was made of (stamp, centre).
    std::uint64_t proxyStamp = 0;
    glm::vec3 proxyCenter{0.0f};
    // The bounds its broadphase entry has, slack included, once it moved.
    bool slackBounds = false;
    btVector3 boundsLo{0.0f, 0.0f, 0.0f};
    btVector3 boundsHi{0.0f, 0.0f, 0.0f};

    bool solid() const { return !trigger && !sensor; }
  };

  struct VehicleSlot;

  struct BodySlot {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool compoundDirty = true;
    bool hasVehicle = false;
    VehicleSlot* vehicle = nullptr;  // the vehicle built on it, if any
    // The settings last given to Bullet.
    bool applied = false;
    float mass = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool useGravity = true;
    bool kinematic = false;
    // The pose last written to (or read from) the Transform; a difference at
    // the next step means game code moved the object.
    glm::vec3 writtenP{0.0f};
    glm::quat writtenQ{1.0f, 0.0f, 0.0f, 0.0f};
    // The engine's Transform stamp when that pose was last read or written
    // (0: never).
    std::uint64_t poseStamp = 0;
    // A kinematic body whose Bullet pose is the one last read (set when the
    // last step posed it as kinematic).
    bool kinematicPosed = false;
  };

  struct VehicleSlot {
    VehicleController* vc = nullptr;
    BodySlot* body = nullptr;
    std::unique_ptr<ChassisRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    VehicleTuning built;  // the layout the wheels were made for
    // Where the last step left each wheel object (null: none), as Bullet
    // has it: the centre its ray found and the wheel's turn.
    std::array<const GameObject*, VehicleController::kWheelCount> wheelObject{};
    std::array<btTransform, VehicleController::kWheelCount> wheelPose{};
  };

  enum class Kind { Enter, Stay, Exit };
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // (trigger side, other side)

  struct Contact {
    Ref<Collider> a;
    Ref<Collider> b;
    bool entered = false;  // its enter was delivered, so it owes an exit
  };
  struct Report {
    Kind kind;
    Key key;
    Ref<Collider> a;
    Ref<Collider> b;
  };
  struct Overlap {
    Key key;
    Collider* a;
    Collider* b;
  };

  // Bullet's default pools hold 4,096 contact manifolds and 4,096 pair
  // algorithms (4.4 MB, every page written when the pools are made); a
  // course keeps a few dozen in use. Past the pools Bullet takes more from
  // the heap, so a bigger world still works.
  static btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }

  Impl()
      : configuration(Pools()),
        dispatcher(&configuration),
        world(&dispatcher, &broadphase, &solver, &configuration),
        triggerDispatcher(&configuration),
        triggers(&triggerDispatcher, &triggerBroadphase, &configuration),
        placeholder(0.01f) {
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static geometry is refreshed by hand when it moves.
    world.setForceUpdateAllAabbs(false);
    triggers.setForceUpdateAllAabbs(false);
  }

  ~Impl() {
    for (auto& v : vehicles)
      if (v->vehicle) world.removeVehicle(v->vehicle.get());
    for (auto& b : bodies)
      if (b->inWorld) world.removeRigidBody(b->body.get());
    for (auto& c : colliders) {
      if (c->staticBody) world.removeRigidBody(c->staticBody.get());
      if (c->proxy) triggers.removeCollisionObject(c->proxy.get());
    }
  }

  // Members go in reverse order: each world before the parts it uses.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  btCollisionDispatcher triggerDispatcher;
  btDbvtBroadphase triggerBroadphase;
  btCollisionWorld triggers;
  btSphereShape placeholder;  // the shape of a body without solid colliders

  std::vector<std::unique_ptr<ColliderSlot>> colliders;  // registration order
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::vector<std::unique_ptr<VehicleSlot>> vehicles;
  // The colliders that belong to a body, as of the last Resolve (every
  // change of attachments marks the world dirty, and a step resolves
  // before it moves anything).
  std::vector<ColliderSlot*> parts;
  // The colliders that told of a change since the last step (each once, see
  // Collider::changeNoted_), in the order they told.
  std::vector<ColliderSlot*> changed;
  std::unordered_map<const Collider*, ColliderSlot*> colliderOf;
  std::unordered_map<const Rigidbody*, BodySlot*> bodyOf;
  // Shapes replaced since the last Resolve; a compound may still point at
  // them until it is rebuilt there.
  std::vector<std::unique_ptr<btCollisionShape>> retired;

  std::map<Key, Contact> contacts;
  std::vector<Contact> pendingExits;
  std::vector<Overlap> overlaps;
  std::vector<Report> reports;
  bool delivering = false;
  bool dirty = false;
  bool triggerBoundsChanged = true;  // since the trigger world's last pair pass
  std::uint64_t watchedSeen = 0;     // the engine's watched stamp at the last step
  std::uint64_t nextId = 1;
  std::int64_t steps = 0;

  // ---- structure ----------------------------------------------------------

  BodySlot* FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
      for (const auto& comp : t->gameObject().components())
        if (auto* rb = dynamic_cast<const Rigidbody*>(comp.get())) {
          auto it = bodyOf.find(rb);
          if (it != bodyOf.end()) return it->second;
        }
    return nullptr;
  }

  // Whether the Transforms the collider's pose is made of changed since
  // `stamp`: the chain up to its body (or the root), and the scale of the
  // body and above, which the body frame carries.
  static bool ChainChanged(const ColliderSlot& s, std::uint64_t stamp) {
    const Transform* body = s.body ? &s.body->rb->transform() : nullptr;
    for (const Transform* t = &s.collider->transform(); t && t != body; t = t->parent())
      if (t->movedStamp() > stamp) return true;
    for (const Transform* t = body; t; t = t->parent())
      if (t->scaledStamp() > stamp) return true;
    return false;
  }
  // Whether a scale of the whole chain changed since `stamp`.
  static bool ScaleChanged(const ColliderSlot& s, std::uint64_t stamp) {
    for (const Transform* t = &s.collider->transform(); t; t = t->parent())
      if (t->scaledStamp() > stamp) return true;
    return false;
  }
  // Marks the Transforms a static collider's pose is made of (see PreStep).
  static void WatchChain(const ColliderSlot& s) {
    for (Transform* t = &s.collider->transform(); t; t = t->parent()) t->Watch();
  }
  // The same for the world pose of a body part.
  static bool WorldChainChanged(const ColliderSlot& s) {
    for (const Transform* t = &s.collider->transform(); t; t = t->parent())
      if (t->movedStamp() > s.proxyStamp) return true;
    return false;
  }

  // The collider's pose and scale in its body's frame, or in the world.
  Pose ColliderPose(const ColliderSlot& s) const {
    const Transform& t = s.collider->transform();
    if (!s.body) return WorldPose(t);
    const Transform& bt = s.body->rb->transform();
    Pose base;
    base.s = bt.lossyScale();
    return PoseIn(t, &bt, base);
  }

  // `half`: the collider's halfExtents().
  static glm::vec3 ScaledExtents(glm::vec3 half, Collider::Shape shape, glm::vec3 scale) {
    glm::vec3 s = glm::abs(scale);
    if (shape == Collider::Shape::Sphere) {
      float m = std::max({s.x, s.y, s.z});
      s = glm::vec3(m);
    }
    return half * s;
  }
  // The same bits: a field not written since (a changed sign of zero only
  // costs the full look).
  static bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0;
  }
  // The collider's halfExtents(), by the kind its slot was built for (a
  // collider's kind is its class's), without the virtual call.
  static glm::vec3 HalfExtentsOf(const Collider& c, Collider::Shape shape) {
    return shape == Collider::Shape::Sphere
               ? SphereCollider::HalfOf(static_cast<const SphereCollider&>(c).radius())
               : BoxCollider::HalfOf(static_cast<const BoxCollider&>(c).size());
  }

  static void CentreOf(const Collider& c, const Pose& pose, glm::vec3& p, glm::quat& q) {
    p = pose.p + pose.q * (pose.s * c.center());
    q = pose.q;
  }

  void Retire(std::unique_ptr<btCollisionShape> shape) {
    if (shape) retired.push_back(std::move(shape));
  }

  void DropRepresentation(ColliderSlot& s) {
    if (s.staticBody) {
      world.removeRigidBody(s.staticBody.get());
      s.staticBody.reset();
    }
    if (s.proxy) {
      triggers.removeCollisionObject(s.proxy.get());
      triggerBoundsChanged = true;
      s.proxy.reset();
    }
    if (s.childIndex >= 0 && s.body) s.body->compoundDirty = true;
    s.childIndex = -1;
    Retire(std::move(s.btShape));
  }

  void Build(ColliderSlot& s) {
    DropRepresentation(s);
    Collider& c = *s.collider;
    s.poseStamp = s.proxyStamp = c.transform().StampNow();
    if (!s.body) WatchChain(s);
    const Pose pose = ColliderPose(s);
    s.poseScale = pose.s;
    s.poseCenter = s.proxyCenter = c.center();
    s.shape = c.shape();
    s.fieldHalf = c.halfExtents();
    s.extents = ScaledExtents(s.fieldHalf, s.shape, pose.s);
    s.trigger = c.isTrigger();
    s.sensor = !c.isTrigger() && c.sensorOnly();
    s.needsBuild = false;
    if (s.shape == Collider::Shape::Sphere)
      s.btShape = std::make_unique<btSphereShape>(std::max(s.extents.x, 1e-4f));
    else
      s.btShape = std::make_unique<btBoxShape>(ToBt(glm::max(s.extents, glm::vec3(1e-4f))));
    s.btShape->setUserPointer(&s);

    glm::vec3 p;
    glm::quat q;
    CentreOf(c, pose, p, q);
    s.lastP = p;
    s.lastQ = q;

    // The trigger world's copy, at the world pose.
    glm::vec3 wp = p;
    glm::quat wq = q;
    if (s.body) CentreOf(c, WorldPose(c.transform()), wp, wq);
    s.slackBounds = false;
    s.proxy = std::make_unique<btCollisionObject>();
    s.proxy->setCollisionShape(s.btShape.get());
    s.proxy->setUserPointer(&s);
    s.proxy->setWorldTransform(ToBt(wp, wq));
    if (s.body) {
      s.proxy->setCollisionFlags(0);
      s.proxy->setActivationState(DISABLE_DEACTIVATION);
    } else {
      s.proxy->setActivationState(ISLAND_SLEEPING);  // moved by hand, see SyncStatic
    }
    const int group =
        s.trigger ? (s.body ? kTriggerBody : kTriggerStatic) : (s.body ? kSolidBody : kSolidStatic);
    triggers.addCollisionObject(s.proxy.get(), group, MaskOf(group));
    triggerBoundsChanged = true;

    if (!s.solid()) return;
    if (s.body) {
      s.body->compoundDirty = true;
      return;
    }
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.btShape.get());
    s.staticBody = std::make_unique<btRigidBody>(info);
    s.staticBody->setWorldTransform(ToBt(p, q));
    s.staticBody->setUserPointer(&s);
    s.staticBody->setUserIndex(kStaticGeometry);
    world.addRigidBody(s.staticBody.get());
  }

  void RebuildCompound(BodySlot& b) {
    b.compoundDirty = false;
    if (b.inWorld) {
      world.removeRigidBody(b.body.get());
      b.inWorld = false;
    }
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    b.compound = std::make_unique<btCompoundShape>(false);
    for (auto& c : colliders) {
      if (c->body != &b || !c->solid() || !c->btShape) continue;
      c->childIndex = b.compound->getNumChildShapes();
      b.compound->addChildShape(ToBt(c->lastP, c->lastQ), c->btShape.get());
    }
    const bool empty = b.compound->getNumChildShapes() == 0;
    if (empty) b.compound->addChildShape(btTransform::getIdentity(), &placeholder);

    Transform& t = b.rb->transform();
    if (!b.body) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get());
      b.body = std::make_unique<btRigidBody>(info);
      b.body->setUserPointer(&b);
      b.body->setUserIndex(kBody);
      b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.writtenP = t.position();
      b.writtenQ = t.rotation();
      b.body->setWorldTransform(ToBt(b.writtenP, b.writtenQ));
      b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
      b.body->setLinearVelocity(ToBt(b.rb->velocity_));
      b.body->setAngularVelocity(ToBt(b.rb->angularVelocity_));
      b.rb->velocitySet_ = false;
      b.rb->angularVelocitySet_ = false;
    } else {
      b.body->setCollisionShape(b.compound.get());
    }
    int flags = b.body->getCollisionFlags();
    flags = empty ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                  : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    b.body->setCollisionFlags(flags);
    // Fast cars must not pass through walls between two steps.
    btVector3 lo, hi;
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    const float thinnest = std::max(0.01f, std::min({size.x(), size.y(), size.z()}));
    b.body->setCcdMotionThreshold(thinnest * 0.5f);
    b.body->setCcdSweptSphereRadius(thinnest * 0.4f);

    b.applied = false;
    ApplySettings(b);
    if (empty)
      world.addRigidBody(b.body.get(), 0, 0);
    else
      world.addRigidBody(b.body.get());
    b.inWorld = true;
    (void)old;  // freed here: nothing points at the old compound any more
  }

  // Mass, damping, gravity and the kinematic flag, when they changed.
  void ApplySettings(BodySlot& b) {
    const Rigidbody& rb = *b.rb;
    const float mass = std::max(rb.mass(), 1e-4f);
    if (b.applied && mass == b.mass && rb.drag() == b.drag && rb.angularDrag() == b.angularDrag &&
        rb.useGravity() == b.useGravity && rb.isKinematic() == b.kinematic) {
      b.rb->settingsChanged_ = false;
      return;
    }
    const bool released = b.applied && b.kinematic && !rb.isKinematic();
    const bool reAdd = b.inWorld && (!b.applied || rb.isKinematic() != b.kinematic);
    if (reAdd) world.removeRigidBody(b.body.get());
    b.applied = true;
    b.rb->settingsChanged_ = false;
    b.mass = mass;
    b.drag = rb.drag();
    b.angularDrag = rb.angularDrag();
    b.useGravity = rb.useGravity();
    b.kinematic = rb.isKinematic();

    btRigidBody& body = *b.body;
    if (b.kinematic) {
      body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
      body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      btVector3 inertia(0.0f, 0.0f, 0.0f);
      b.compound->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.forceActivationState(b.hasVehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
      body.activate(true);
      if (released) {
        // Bullet's kinematic speed comes from the last Transform move (a
        // teleport can make it huge); a released body starts at rest.
        body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
      }
    }
    body.updateInertiaTensor();
    // Bullet damps as (1 - d)^dt; this gives e^(-drag * dt).
    body.setDamping(1.0f - std::exp(-std::max(0.0f, b.drag)),
                    1.0f - std::exp(-std::max(0.0f, b.angularDrag)));
    body.setGravity(b.useGravity ? world.getGravity() : btVector3(0.0f, 0.0f, 0.0f));
    if (reAdd) {
      if (b.compound->getChildShape(0) == &placeholder)
        world.addRigidBody(b.body.get(), 0, 0);
      else
        world.addRigidBody(b.body.get());
    }
  }

  static bool SameLayout(const VehicleTuning& a, const VehicleTuning& b) {
    return a.wheelRadius == b.wheelRadius && a.halfTrack == b.halfTrack &&
           a.frontAxle == b.frontAxle && a.rearAxle == b.rearAxle &&
           a.suspensionMount == b.suspensionMount &&
           a.suspensionRestLength == b.suspensionRestLength;
  }

  BodySlot* BodyFor(const VehicleController& vc) const {
    Rigidbody* rb = vc.rigidbody();
    auto it = rb ? bodyOf.find(rb) : bodyOf.end();
    return it == bodyOf.end() ? nullptr : it->second;
  }

  void DropVehicle(VehicleSlot& v) {
    if (v.vehicle) world.removeVehicle(v.vehicle.get());
    v.vehicle.reset();
    v.raycaster.reset();
    if (v.body) {
      v.body->hasVehicle = false;
      v.body->vehicle = nullptr;
      v.body->applied = false;  // back to ordinary sleeping
    }
    v.body = nullptr;
  }

  void BuildVehicle(VehicleSlot& v, BodySlot* b) {
    DropVehicle(v);
    if (!b || !b->body) return;
    VehicleController& vc = *v.vc;
    const VehicleTuning& s = vc.settings;
    v.body = b;
    v.built = s;
    b->hasVehicle = true;
    b->vehicle = &v;
    b->applied = false;
    ApplySettings(*b);
    v.raycaster = std::make_unique<ChassisRaycaster>(world, *b->body);
    btRaycastVehicle::btVehicleTuning tuning;
    v.vehicle = std::make_unique<btRaycastVehicle>(tuning, b->body.get(), v.raycaster.get());
    v.vehicle->setCoordinateSystem(0, 1, 2);  // +X right, +Y up, +Z forward
    for (int i = 0; i < VehicleController::kWheelCount; ++i) {
      const glm::vec3 mount =
          vc.WheelRestPosition(i) + glm::vec3(0.0f, s.suspensionRestLength, 0.0f);
      const bool front = i == VehicleController::kFrontLeft || i == VehicleController::kFrontRight;
      v.vehicle->addWheel(ToBt(mount), btVector3(0.0f, -1.0f, 0.0f), btVector3(-1.0f, 0.0f, 0.0f),
                          s.suspensionRestLength, s.wheelRadius, tuning, front);
    }
    world.addVehicle(v.vehicle.get());
  }

  // Applies what changed since the last call: attachments, shapes,
  // compounds, vehicles.
  void Resolve() {
    if (dirty) {
      dirty = false;
      for (auto& c : colliders) {
        BodySlot* b = FindBody(*c->collider);
        if (b != c->body) {
          DropRepresentation(*c);
          c->body = b;
          c->collider->attached_ = b ? b->rb : nullptr;
          c->needsBuild = true;
        }
      }
      for (auto& c : colliders)
        if (c->needsBuild) Build(*c);
      for (auto& b : bodies)
        if (b->compoundDirty) RebuildCompound(*b);
      for (auto& v : vehicles) {
        BodySlot* b = BodyFor(*v->vc);
        if (b != v->body || !v->vehicle) BuildVehicle(*v, b);
      }
      parts.clear();
      for (auto& c : colliders)
        if (c->body) parts.push_back(c.get());
    }
    retired.clear();
  }

  // ---- one step -----------------------------------------------------------

  // Brings one collider's Bullet objects up to date with its component and
  // the Transforms its pose is made of; `sceneryMoved`: whether a watched
  // Transform changed since the last step (see PreStep).
  void Visit(ColliderSlot& slot, bool sceneryMoved) {
    ColliderSlot* c = &slot;
    const Collider& col = *c->collider;
    // Recomposed only when a Transform of its chain changed. A part of a
    // body that is not solid (a wheel) has no place in the body's shape:
    // only its scale matters here.
    bool moved = false;
    if (!c->body)
      moved = sceneryMoved && ChainChanged(*c, c->poseStamp);
    else if (!c->solid())
      moved = ScaleChanged(*c, c->poseStamp);
    else
      moved = ChainChanged(*c, c->poseStamp);
    // A collider visited for its chain alone may have fields as they were
    // when last looked at, so nothing below would do anything.
    const glm::vec3 half = HalfExtentsOf(col, c->shape);
    const bool sensor = !col.isTrigger() && col.sensorOnly();
    if (!moved && !c->needsBuild && SameBits(half, c->fieldHalf) &&
        SameBits(col.center(), c->poseCenter) && col.isTrigger() == c->trigger &&
        sensor == c->sensor)
      return;
    Pose pose;
    if (moved) {
      pose = ColliderPose(*c);
      c->poseScale = pose.s;
      if (!c->body) WatchChain(*c);  // its chain may have new parents
    }
    // Shape changes (size, scale, flags) rebuild the collider in Resolve;
    // its shape kind is its class's, fixed for its life.
    if (c->needsBuild || col.isTrigger() != c->trigger || sensor != c->sensor ||
        ScaledExtents(half, c->shape, c->poseScale) != c->extents) {
      c->needsBuild = true;
      dirty = true;
      return;
    }
    c->fieldHalf = half;
    if (!moved && col.center() == c->poseCenter) return;
    if (!moved) pose = ColliderPose(*c);
    c->poseStamp = col.transform().StampNow();
    c->poseCenter = col.center();
    glm::vec3 p;
    glm::quat q;
    CentreOf(col, pose, p, q);
    if (p == c->lastP && q == c->lastQ) return;
    c->lastP = p;
    c->lastQ = q;
    const btTransform t = ToBt(p, q);
    if (c->body) {
      if (c->childIndex >= 0) c->body->compound->updateChildTransform(c->childIndex, t, true);
      return;
    }
    if (c->staticBody) {
      c->staticBody->setWorldTransform(t);
      world.updateSingleAabb(c->staticBody.get());
    }
    c->proxy->setWorldTransform(t);
    triggers.updateSingleAabb(c->proxy.get());
    triggerBoundsChanged = true;
  }

  // Whether a Transform the body's world pose is made of changed since
  // `stamp`.
  static bool BodyMoved(const Transform& t, std::uint64_t stamp) {
    for (const Transform* at = &t; at; at = at->parent())
      if (at->movedStamp() > stamp) return true;
    return false;
  }

  void PreStep(const TransformStamps& stamps, float dt) {
    // Most colliders are scenery that never moves, and most steps no
    // component changed. A collider tells the world of every change to what
    // it mirrors (NoteChanged), so only those are looked at, with the parts
    // of bodies, whose chains below their bodies game code may move. The
    // Transforms scenery poses are made of are watched (see Watch): one
    // stamp tells whether any of them changed since the last step; only
    // then is every collider looked at. Either way in registration order,
    // so that Bullet is given the same changes in the same order.
    const std::uint64_t watched = stamps.watched;
    const bool sceneryMoved = watched != watchedSeen;
    watchedSeen = watched;
    if (sceneryMoved) {
      for (auto& c : colliders) Visit(*c, true);
    } else {
      std::sort(changed.begin(), changed.end(),
                [](const ColliderSlot* l, const ColliderSlot* r) { return l->id < r->id; });
      auto next = changed.begin();
      for (ColliderSlot* part : parts) {
        for (; next != changed.end() && (*next)->id < part->id; ++next) Visit(**next, false);
        if (next != changed.end() && *next == part) ++next;
        Visit(*part, false);
      }
      for (; next != changed.end(); ++next) Visit(**next, false);
    }
    for (ColliderSlot* c : changed) c->collider->changeNoted_ = false;
    changed.clear();
    for (auto& v : vehicles)
      if (v->vehicle && !SameLayout(v->built, v->vc->settings)) {
        DropVehicle(*v);
        dirty = true;
      }
    // Builds what changed above, in the poses of now; may move colliders to
    // another body's frame, which Build handles.
    Resolve();

    for (auto& b : bodies) {
      Rigidbody& rb = *b->rb;
      if (!b->applied || rb.settingsChanged_) ApplySettings(*b);
      btRigidBody& body = *b->body;
      Transform& t = rb.transform();
      // The pose is read only when a Transform it is made of changed since
      // it was last read or written: else it is the one kept, which a
      // dynamic body's Bullet pose already has, and a kinematic one's too
      // once this world posed it and nothing but its Transform moves it.
      const bool posed = b->kinematic ? b->kinematicPosed : true;
      if (!posed || BodyMoved(t, b->poseStamp)) {
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        b->poseStamp = t.StampNow();
        if (b->kinematic) {
          body.setWorldTransform(ToBt(p, q));
        } else if (p != b->writtenP || q != b->writtenQ) {
          const btTransform moved = ToBt(p, q);
          body.setWorldTransform(moved);
          body.setInterpolationWorldTransform(moved);
          body.activate(true);
        }
        b->writtenP = p;
        b->writtenQ = q;
      }
      b->kinematicPosed = b->kinematic;
      if (b->kinematic) {
        rb.velocitySet_ = rb.angularVelocitySet_ = false;
        rb.force_ = rb.torque_ = glm::vec3(0.0f);
        continue;
      }
      if (rb.velocitySet_) body.setLinearVelocity(ToBt(rb.velocity_));
      if (rb.angularVelocitySet_) body.setAngularVelocity(ToBt(rb.angularVelocity_));
      if (rb.force_ != glm::vec3(0.0f)) body.applyCentralForce(ToBt(rb.force_));
      if (rb.torque_ != glm::vec3(0.0f)) body.applyTorque(ToBt(rb.torque_));
      if (rb.velocitySet_ || rb.angularVelocitySet_ || rb.force_ != glm::vec3(0.0f) ||
          rb.torque_ != glm::vec3(0.0f))
        body.activate(true);
      rb.velocitySet_ = rb.angularVelocitySet_ = false;
      rb.force_ = rb.torque_ = glm::vec3(0.0f);
    }

    for (auto& v : vehicles) {
      if (!v->vehicle) continue;
      VehicleController& vc = *v->vc;
      const VehicleTuning& s = vc.settings;
      // Bullet's brake is an impulse per step; the settings are newtons.
      for (int i = 0; i < VehicleController::kWheelCount; ++i) {
        const auto w = static_cast<std::size_t>(i);
        // Bullet's setters (applyEngineForce, setBrake, setSteeringValue)
        // only store these; written here without the calls into it.
        btWheelInfo& wheel = v->vehicle->m_wheelInfo[i];
        wheel.m_suspensionStiffness = s.suspensionStiffness;
        wheel.m_wheelsDampingCompression = s.suspensionCompression;
        wheel.m_wheelsDampingRelaxation = s.suspensionRelaxation;
        wheel.m_frictionSlip = s.grip;
        wheel.m_rollInfluence = s.rollInfluence;
        wheel.m_maxSuspensionTravelCm = s.suspensionRestLength * 100.0f;
        wheel.m_maxSuspensionForce = s.mass * 9.81f * 4.0f;
        if (vc.stopWheels_) wheel.m_deltaRotation = 0.0f;
        wheel.m_engineForce = vc.driveForce_[w];
        wheel.m_brake = vc.brakeForce_[w] * dt;
        wheel.m_steering = glm::radians(vc.steerAngle_[w]);
      }
      vc.stopWheels_ = false;
    }
  }

  // `placeWheelObjects`: whether the wheel objects are given their poses
  // (see FixedStep).
  void PostStep(bool placeWheelObjects) {
    for (auto& b : bodies) {
      Rigidbody& rb = *b->rb;
      btRigidBody& body = *b->body;
      if (!b->kinematic && body.isActive()) {
        const btTransform& t = body.getWorldTransform();
        Transform& tr = rb.transform();
        tr.SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        b->writtenP = tr.position();
        b->writtenQ = tr.rotation();
        b->poseStamp = tr.StampNow();
      }
      rb.velocity_ = ToGlm(body.getLinearVelocity());
      rb.angularVelocity_ = ToGlm(body.getAngularVelocity());
    }

    for (auto& v : vehicles) {
      if (!v->vehicle) continue;
      VehicleController& vc = *v->vc;
      btRigidBody& chassis = *v->body->body;
      const btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
      vc.currentSpeed_ = chassis.getLinearVelocity().dot(forward) * 3.6f;
      // A wheel object hung straight from an unscaled body (as cars are
      // built) takes its layout in the body's frame from Bullet's: no
      // inverse of the parent's pose to take.
      const Transform* bodyTransform = &v->body->rb->transform();
      const bool inBodyFrame = placeWheelObjects && bodyTransform->lossyScale() == glm::vec3(1.0f);
      const btTransform& chassisPose = chassis.getWorldTransform();
      for (int i = 0; i < VehicleController::kWheelCount; ++i) {
        const auto w = static_cast<std::size_t>(i);
        const btWheelInfo& wheel = v->vehicle->m_wheelInfo[i];
        vc.grounded_[w] = wheel.m_raycastInfo.m_isInContact;
        vc.contactPoint_[w] = ToGlm(wheel.m_raycastInfo.m_contactPointWS);
        vc.contactNormal_[w] = ToGlm(wheel.m_raycastInfo.m_contactNormalWS);
        vc.compression_[w] = wheel.m_suspensionRestLength1 - wheel.m_raycastInfo.m_suspensionLength;
        vc.spinRadians_[w] = wheel.m_rotation;
        v->wheelObject[w] = nullptr;
        if (GameObject* o = vc.wheels[w].Get()) {
          // No second wheel transform update: Bullet placed the wheels at
          // the start of this step's vehicle update, and its rays since
          // left the mount point and the suspension length of now (the
          // chassis does not move after them), which is the wheel centre
          // exactly as that update computes it. The turn is the one of the
          // update's start, without this step's spin: the drawn wheels take
          // theirs from the controller.
          const btWheelInfo::RaycastInfo& ray = wheel.m_raycastInfo;
          const btVector3 centre =
              ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength;
          const btMatrix3x3& turn = wheel.m_worldTransform.getBasis();
          v->wheelObject[w] = o;
          v->wheelPose[w] = btTransform(turn, centre);
          if (!placeWheelObjects) continue;
          Transform& t = o->transform();
          if (inBodyFrame && t.parent() == bodyTransform) {
            btQuaternion local;
            chassisPose.getBasis().transposeTimes(turn).getRotation(local);
            t.SetLocalPosition(ToGlm(chassisPose.invXform(centre)));
            t.SetLocalRotation(glm::quat(local.w(), local.x(), local.y(), local.z()));
          } else {
            btQuaternion worldTurn;
            turn.getRotation(worldTurn);
            t.SetPositionAndRotation(ToGlm(centre), ToGlm(worldTurn));
          }
        }
      }
    }

    // Parts of bodies move with them; their trigger-world copies follow,
    // and only the moved ones get new bounds in its broadphase. A solid
    // part and a wheel are posed as Bullet has them (the body's pose and
    // the part's place in its shape; the wheel's centre and turn), which
    // their Transforms were just given; any other part (a trigger carried
    // by a body) from its Transform, when that chain changed.
    for (ColliderSlot* c : parts) {
      if (!c->body || !c->proxy) continue;
      btTransform pose;
      if (c->childIndex >= 0) {
        pose = c->body->body->getWorldTransform() *
               c->body->compound->getChildTransform(c->childIndex);
      } else if (const btTransform* wheel = WheelPose(*c)) {
        pose = *wheel;
        if (c->collider->center() != glm::vec3(0.0f))
          pose.setOrigin(pose.getOrigin() +
                         pose.getBasis() * ToBt(c->poseScale * c->collider->center()));
      } else {
        if (!WorldChainChanged(*c) && c->collider->center() == c->proxyCenter) continue;
        c->proxyStamp = c->collider->transform().StampNow();
        c->proxyCenter = c->collider->center();
        glm::vec3 p;
        glm::quat q;
        CentreOf(*c->collider, WorldPose(c->collider->transform()), p, q);
        pose = ToBt(p, q);
      }
      if (pose == c->proxy->getWorldTransform()) continue;
      c->proxy->setWorldTransform(pose);
      btVector3 lo, hi;
      c->btShape->getAabb(c->proxy->getWorldTransform(), lo, hi);
      if (c->slackBounds && c->boundsLo.x() <= lo.x() && c->boundsLo.y() <= lo.y() &&
          c->boundsLo.z() <= lo.z() && hi.x() <= c->boundsHi.x() && hi.y() <= c->boundsHi.y() &&
          hi.z() <= c->boundsHi.z())
        continue;
      const btVector3 slack(kMovingBoundsSlack, kMovingBoundsSlack, kMovingBoundsSlack);
      c->slackBounds = true;
      c->boundsLo = lo - slack;
      c->boundsHi = hi + slack;
      triggerBroadphase.setAabb(c->proxy->getBroadphaseHandle(), c->boundsLo, c->boundsHi,
                                &triggerDispatcher);
      triggerBoundsChanged = true;
    }
  }

  // The pose the last step left a wheel collider at (one on a wheel object
  // of its body's vehicle), or null.
  static const btTransform* WheelPose(const ColliderSlot& c) {
    const VehicleSlot* v = c.body->vehicle;
    if (!v || !v->vehicle) return nullptr;
    const GameObject* o = &c.collider->gameObject();
    for (std::size_t w = 0; w < v->wheelObject.size(); ++w)
      if (v->wheelObject[w] == o) return &v->wheelPose[w];
    return nullptr;
  }

  // ---- trigger reports ----------------------------------------------------

  void MeasureOverlaps() {
    // Bullet's broadphase gives the pairs whose boxes meet; the exact test
    // decides. Every moved copy had its bounds updated where it moved, and a
    // pair is added the moment two bounds meet; the broadphase's own pass
    // (which drops the pairs whose bounds parted and tidies its tree) runs
    // only after a change. Until then a parted pair may stay on the list,
    // which the exact test turns down.
    if (triggerBoundsChanged) {
      triggerBoundsChanged = false;
      triggers.computeOverlappingPairs();
    }
    overlaps.clear();
    btBroadphasePairArray& pairs =
        triggerBroadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const auto* ox = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      const auto* oy = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      if (!ShapesOverlap(*ox, *oy)) continue;
      auto* x = static_cast<ColliderSlot*>(ox->getUserPointer());
      auto* y = static_cast<ColliderSlot*>(oy->getUserPointer());
      if (x->body && x->body == y->body) continue;  // parts of one body
      if (x->collider->IsPendingDestroy() || y->collider->IsPendingDestroy()) continue;
      // The trigger side first; between two triggers, the older one.
      if (!x->trigger || (y->trigger && y->id < x->id)) std::swap(x, y);
      overlaps.push_back({{x->id, y->id}, x->collider, y->collider});
    }
    std::sort(overlaps.begin(), overlaps.end(),
              [](const Overlap& l, const Overlap& r) { return l.key < r.key; });
    overlaps.erase(std::unique(overlaps.begin(), overlaps.end(),
                               [](const Overlap& l, const Overlap& r) { return l.key == r.key; }),
                   overlaps.end());
  }

  // Compares the overlaps with the held contacts: enters, stays, exits.
  void CollectReports() {
    reports.clear();
    auto it = contacts.begin();
    auto exitUpTo = [&](const Key* limit) {
      while (it != contacts.end() && (!limit || it->first < *limit)) {
        if (it->second.entered)
          reports.push_back({Kind::Exit, it->first, it->second.a, it->second.b});
        it = contacts.erase(it);
      }
    };
    for (const Overlap& o : overlaps) {
      exitUpTo(&o.key);
      if (it != contacts.end() && it->first == o.key) {
        reports.push_back({Kind::Stay, o.key, it->second.a, it->second.b});
        ++it;
      } else {
        it = std::next(contacts.emplace_hint(it, o.key, Contact{o.a, o.b, false}));
        reports.push_back({Kind::Enter, o.key, o.a, o.b});
      }
    }
    exitUpTo(nullptr);
  }

  static void Call(Kind kind, GameObject& target, Collider& other) {
    const auto& list = target.components();
    for (std::size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
      Component* c = list[i].get();
      if (!c->isActiveAndEnabled() || c->IsPendingDestroy()) continue;
      switch (kind) {
        case Kind::Enter:
          c->OnTriggerEnter(other);
          break;
        case Kind::Stay:
          c->OnTriggerStay(other);
          break;
        case Kind::Exit:
          c->OnTriggerExit(other);
          break;
      }
    }
  }

  // To both colliders' objects, then to each side's body object when that
  // is another object (the car's root for a wheel).
  static void Deliver(Kind kind, Collider& a, Collider& b) {
    GameObject& objectA = a.gameObject();
    GameObject& objectB = b.gameObject();
    Call(kind, objectA, b);
    Call(kind, objectB, a);
    if (Rigidbody* rb = b.attachedRigidbody(); rb && &rb->gameObject() != &objectB)
      Call(kind, rb->gameObject(), a);
    if (Rigidbody* ra = a.attachedRigidbody(); ra && &ra->gameObject() != &objectA)
      Call(kind, ra->gameObject(), b);
  }

  bool Live(const Collider& c) const { return colliderOf.count(&c) != 0 && !c.IsPendingDestroy(); }

  void DeliverReports() {
    delivering = true;
    for (std::size_t i = 0; i < reports.size(); ++i) {
      Report r = reports[i];
      Collider* a = r.a.Get();
      Collider* b = r.b.Get();
      if (!a || !b) continue;
      if (r.kind != Kind::Exit) {
        // A report whose pair changed during this delivery is stale.
        auto it = contacts.find(r.key);
        if (it == contacts.end() || !Live(*a) || !Live(*b)) continue;
        if (r.kind == Kind::Enter) it->second.entered = true;
      }
      Deliver(r.kind, *a, *b);
    }
    reports.clear();
    FlushExits();
    // Colliders destroyed meanwhile leave now, while they still exist.
    for (auto it = contacts.begin(); it != contacts.end();) {
      Collider* a = it->second.a.Get();
      Collider* b = it->second.b.Get();
      if (a && b && !a->IsPendingDestroy() && !b->IsPendingDestroy()) {
        ++it;
        continue;
      }
      if (it->second.entered) pendingExits.push_back(it->second);
      it = contacts.erase(it);
    }
    FlushExits();
    delivering = false;
  }

  void FlushExits() {
    const bool outer = !delivering;
    delivering = true;
    for (int round = 0; round < 16 && !pendingExits.empty(); ++round) {
      std::vector<Contact> batch;
      batch.swap(pendingExits);
      for (Contact& e : batch) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (a && b) Deliver(Kind::Exit, *a, *b);
      }
    }
    if (outer) delivering = false;
  }

  // Moves the collider's held contacts to the exits to deliver.
  void ReleaseContacts(std::uint64_t id) {
    for (auto it = contacts.begin(); it != contacts.end();) {
      if (it->first.first != id && it->first.second != id) {
        ++it;
        continue;
      }
      if (it->second.entered) pendingExits.push_back(it->second);
      it = contacts.erase(it);
    }
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  return engine.GetOrAddSubsystem<PhysicsWorld>();
}

glm::vec3 PhysicsWorld::gravity() const {
  return ToGlm(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(glm::vec3 metresPerSecond2) {
  impl_->world.setGravity(ToBt(metresPerSecond2));
  for (auto& b : impl_->bodies) b->applied = false;
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           RaycastHit& hit, const Rigidbody* ignore) {
  impl_->Resolve();
  const float length = glm::length(direction);
  if (length < 1e-6f || !(maxDistance > 0.0f)) return false;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction / length * maxDistance);
  const btCollisionObject* skip = nullptr;
  if (ignore) {
    auto it = impl_->bodyOf.find(ignore);
    if (it != impl_->bodyOf.end()) skip = it->second->body.get();
  }
  ExactRay ray(from, to, skip);
  impl_->broadphase.rayTest(from, to, ray);
  if (!ray.hit) return false;
  hit = RaycastHit{};
  hit.point = ToGlm(from.lerp(to, ray.fraction));
  hit.normal = glm::normalize(ToGlm(ray.hitNormal));
  hit.distance = ray.fraction * maxDistance;
  const btCollisionObject* object = ray.hit;
  if (object->getUserIndex() == kStaticGeometry) {
    hit.collider = static_cast<Impl::ColliderSlot*>(object->getUserPointer())->collider;
  } else if (object->getUserIndex() == kBody) {
    auto* b = static_cast<Impl::BodySlot*>(object->getUserPointer());
    hit.rigidbody = b->rb;
    if (ray.hitChild >= 0 && ray.hitChild < b->compound->getNumChildShapes())
      if (auto* c = static_cast<Impl::ColliderSlot*>(
              b->compound->getChildShape(ray.hitChild)->getUserPointer()))
        hit.collider = c->collider;
  }
  return true;
}

int PhysicsWorld::bodyCount() const {
  return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
  return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::triggerCount() const {
  return static_cast<int>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                        [](const auto& c) { return c->collider->isTrigger(); }));
}
int PhysicsWorld::overlapCount() const {
  return static_cast<int>(impl_->contacts.size());
}
std::int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

void PhysicsWorld::FixedStep(Engine& engine, float dt) {
  Impl& m = *impl_;
  m.FlushExits();  // colliders switched off since the last step
  m.PreStep(engine.transformStamps(), dt);
  m.world.stepSimulation(dt, 0, dt);
  // The wheel objects are placed on their wheels only for a drawn frame:
  // nothing else reads them (the wheels' colliders take their poses from
  // Bullet's wheel records, below, and the renderer draws the wheels from
  // the controller's state).
  m.PostStep(engine.presents());
  m.MeasureOverlaps();
  m.CollectReports();
  m.DeliverReports();
  ++m.steps;
}

void PhysicsWorld::SceneUnloading(Engine& engine) {
  // The scene's objects go without reports: nobody is left to hear them.
  Scene* leaving = &engine.activeScene();
  auto inLeaving = [&](const Ref<Collider>& c) {
    return !c || &c->gameObject().scene() == leaving;
  };
  Impl& m = *impl_;
  for (auto it = m.contacts.begin(); it != m.contacts.end();)
    it =
        (inLeaving(it->second.a) || inLeaving(it->second.b)) ? m.contacts.erase(it) : std::next(it);
  std::erase_if(m.pendingExits,
                [&](const Impl::Contact& c) { return inLeaving(c.a) || inLeaving(c.b); });
}

void PhysicsWorld::StepSimulationOnly(float dt) {
  impl_->Resolve();
  impl_->world.stepSimulation(dt, 0, dt);
}

void PhysicsWorld::Register(Collider& collider) {
  Impl& m = *impl_;
  collider.world_ = this;
  if (m.colliderOf.count(&collider)) return;
  auto slot = std::make_unique<Impl::ColliderSlot>();
  slot->collider = &collider;
  slot->shape = collider.shape();  // the class's, for its life
  slot->id = m.nextId++;
  m.colliderOf[&collider] = slot.get();
  m.colliders.push_back(std::move(slot));
  m.dirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
  Impl& m = *impl_;
  auto found = m.colliderOf.find(&collider);
  if (found == m.colliderOf.end()) return;
  Impl::ColliderSlot* slot = found->second;
  m.ReleaseContacts(slot->id);
  m.DropRepresentation(*slot);
  m.colliderOf.erase(found);
  if (collider.changeNoted_) std::erase(m.changed, slot);
  collider.changeNoted_ = false;
  collider.world_ = nullptr;
  // The step looks at the parts before it rebuilds their list.
  std::erase(m.parts, slot);
  std::erase_if(m.colliders, [slot](const auto& c) { return c.get() == slot; });
  m.dirty = true;
  // A destroyed collider still exists now, not at the next step: its exits
  // go out at once (this is the end-of-frame sweep, where hooks may run).
  if (!m.delivering && collider.IsPendingDestroy()) m.FlushExits();
}

void PhysicsWorld::NoteChanged(Collider& collider) {
  Impl& m = *impl_;
  auto found = m.colliderOf.find(&collider);
  if (found == m.colliderOf.end()) return;
  collider.changeNoted_ = true;
  m.changed.push_back(found->second);
}

void PhysicsWorld::Register(Rigidbody& body) {
  Impl& m = *impl_;
  body.world_ = this;
  if (m.bodyOf.count(&body)) return;
  auto slot = std::make_unique<Impl::BodySlot>();
  slot->rb = &body;
  m.bodyOf[&body] = slot.get();
  m.bodies.push_back(std::move(slot));
  m.dirty = true;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  Impl& m = *impl_;
  auto found = m.bodyOf.find(&body);
  if (found == m.bodyOf.end()) return;
  Impl::BodySlot* slot = found->second;
  for (auto& v : m.vehicles)
    if (v->body == slot) m.DropVehicle(*v);
  for (auto& c : m.colliders)
    if (c->body == slot) {
      m.DropRepresentation(*c);
      c->body = nullptr;
      c->collider->attached_.Reset();
      c->needsBuild = true;
    }
  if (slot->inWorld) m.world.removeRigidBody(slot->body.get());
  m.bodyOf.erase(found);
  std::erase_if(m.bodies, [slot](const auto& b) { return b.get() == slot; });
  m.dirty = true;
}

void PhysicsWorld::Register(VehicleController& vehicle) {
  Impl& m = *impl_;
  vehicle.world_ = this;
  for (auto& v : m.vehicles)
    if (v->vc == &vehicle) return;
  auto slot = std::make_unique<Impl::VehicleSlot>();
  slot->vc = &vehicle;
  m.vehicles.push_back(std::move(slot));
  m.dirty = true;
}

void PhysicsWorld::Unregister(VehicleController& vehicle) {
  Impl& m = *impl_;
  for (auto& v : m.vehicles)
    if (v->vc == &vehicle) m.DropVehicle(*v);
  std::erase_if(m.vehicles, [&](const auto& v) { return v->vc == &vehicle; });
  m.dirty = true;
}

}  // namespace cs
