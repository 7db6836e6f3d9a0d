#include "CircuitComponents.h"

#include <algorithm>

namespace torvel {

namespace {

float Square(float p) { return p * p; }
float Cube(float p) { return p * p * p; }
float Fourth(float p) { return p * p * p * p; }

// Σ num[k]·fs^k·(1 − z⁻¹)^k·(1 + z⁻¹)^(n−k) over the same sum for den, both divided by
// the denominator's z⁰ term. Coefficients in ascending powers; the numerator padded to n.
template <int N>
void Discretise(const double (&num)[N + 1], const double (&den)[N + 1], double fs,
                double (&b)[N + 1], double (&a)[N + 1]) {
  double bz[N + 1] = {}, az[N + 1] = {};
  double fsk = 1.0;
  for (int k = 0; k <= N; ++k) {
    double poly[N + 1] = {1.0};
    int length = 1;
    for (int i = 0; i < N; ++i) {
      const double sign = i < k ? -1.0 : 1.0;  // k factors (1 − z⁻¹), the rest (1 + z⁻¹)
      for (int j = length; j > 0; --j) poly[j] += sign * poly[j - 1];
      ++length;
    }
    for (int j = 0; j <= N; ++j) {
      bz[j] += num[k] * fsk * poly[j];
      az[j] += den[k] * fsk * poly[j];
    }
    fsk *= fs;
  }
  const double norm = az[0];
  for (int j = 0; j <= N; ++j) {
    b[j] = bz[j] / norm;
    a[j] = az[j] / norm;
  }
}

FirstOrder FirstOrderOf(const double (&num)[2], const double (&den)[2], double fs) {
  double b[2], a[2];
  Discretise<1>(num, den, fs, b, a);
  return {b[0], b[1], a[1]};
}

SecondOrder SecondOrderOf(const double (&num)[3], const double (&den)[3], double fs) {
  double b[3], a[3];
  Discretise<2>(num, den, fs, b, a);
  return {b[0], b[1], b[2], a[1], a[2]};
}

}  // namespace

double InputPotTopLeg(float p) {
  if (p < 3.0f) return 158559.64912280702 - 48734.736842105274 * p;
  if (p < 5.0f) return 28570.71867649028 - 5405.093359999691 * p;
  if (p < 7.5f) return 4580.555629475482 - 607.0607505967309 * p;
  return 141.09999999999994 - 15.133333333333326 * p;
}

double InputPotBottomLeg(float p) {
  if (p < 4.0f) return 9.612087016177187 * p - 7.012087016177187;
  if (p < 6.75f) return 149.1063469050654 * p - 564.98912657173;
  return 17945.921637252828 * p - 120686.97105145702;
}

double OutputPotTopLeg(float p) {
  if (p < 5.5f) return 284377.57575757586 - 4328.4848484848735 * p;
  if (p < 7.0f) return 107991.68357887195 * p - 10355.454763239606 * Square(p) - 20130.844004888553;
  if (p < 7.75f) return 2043700.0408347994 - 259329.48331233213 * p;
  if (p < 8.5f) return 383830.17852788774 - 45152.72688563385 * p;
  return 521.5999999999998 - 57.59999999999997 * p;
}

double OutputPotBottomLeg(float p) {
  if (p < 5.5f) return 3924.6788555892795 * p - 3920.9788555892796;
  if (p < 7.0f) return 16723.821652619 * Square(p) - 183106.11194482152 * p + 518852.76555494533;
  if (p < 8.0f) return 2464961.2060669498 * p - 149922.56326576517 * Square(p) - 9851945.599526623;
  return 5800.0f * p + 226300.0f;
}

double AttackPotLegA(float p) {
  if (p < 1.75f) {
    const double r = 1690.3170969787666 * Fourth(p) - 5004.410998171529 * Cube(p) +
                     4414.440786773268 * Square(p) - 487.80890090337857 * p - 615.6330737970729;
    return r < 0.5 ? 0.5 : r;
  }
  if (p < 6.0f) return 5869.944317382213 * p - 9189.665904293279;
  return 170.0000000000005 * p + 25009.999999999996;
}

double AttackPotLegB(float p) {
  if (p < 1.75f) {
    const double r = 1401.1909288585623 * Cube(p) - 721.1635752120105 * Fourth(p) -
                     241.06299941220058 * Square(p) - 777.6199537124077 * p + 26498.655599478057;
    return r > 26160.0 ? 26160.0 : r;
  }
  if (p < 6.0f) return 35471.0667994888 - 5900.411133248133 * p;
  return 477.1999999999996 - 68.09999999999994 * p;
}

double ReleasePotLegA(float p) {
  if (p < 1.75f) return 5026659.953703709;
  if (p < 6.0f) return 6108225.816993472 - 618037.6361655785 * p;
  return 2813024.96666669 - 68837.49444444866 * p;
}

double ReleasePotLegB(float p) {
  if (p < 1.75f) return 31711.89763374099 * p - 31711.39763374099;
  if (p < 6.0f) return 653227.194535222 * p - 1119363.1672113326;
  return 2800000.0;
}

double OutputPotGain(float p) {
  const double top = OutputPotTopLeg(p), bottom = OutputPotBottomLeg(p);
  const double loaded = bottom * 68000.0 / (bottom + 68000.0);
  return loaded / (top + loaded);
}

int32_t RatioToButtons(int32_t value) {
  static constexpr int32_t kButtons[16] = {0, 1, 2, 4, 8, 15, 3, 5, 9, 6, 10, 12, 7, 11, 13, 14};
  return value >= 0 && value < 16 ? kButtons[value] : kButton4;
}

int32_t ButtonsToRatio(int32_t bits) {
  static constexpr int32_t kValues[16] = {0, 1, 2, 6, 3, 7, 9, 12, 4, 8, 10, 13, 11, 14, 15, 5};
  return bits >= 0 && bits < 16 ? kValues[bits] : 1;
}

double RatioUpperResistor(int32_t bits) {
  if (bits & kButton20) return 56000.0;
  if (bits & kButton12) return 124000.0;
  if (bits & kButton8) return 180000.0;
  return 236000.0;
}

double RatioLowerResistor(int32_t bits) {
  if ((bits & kButton4) || (bits & 15) == 0) return 47000.0;
  if (bits & kButton8) return 103000.0;
  if (bits & kButton12) return 159000.0;
  return 227000.0;
}

namespace {

struct ButtonVoltages {
  double rx, e, f;
};

const ButtonVoltages& VoltagesOf(int32_t bits) {
  static constexpr ButtonVoltages kTable[16] = {
      {856.225, -2.46665, -2.88},  // none
      {856.225, -2.46665, -2.88},  // 4
      {856.225, -2.46665, -3.68},  // 8
      {834.9, -2.797, -3.09},      // 4+8
      {856.225, -2.46665, -4.64},  // 12
      {803.7, -3.07, -3.4},        // 4+12
      {829.5, -2.837, -4.03},      // 8+12
      {803.7, -3.07, -3.4},        // 4+8+12
      {856.225, -2.46665, -7.22},  // 20
      {650.2, -4.33, -4.83},       // 4+20
      {713.1, -3.815, -5.56},      // 8+20
      {650.2, -4.33, -4.83},       // 4+8+20
      {767.3, -3.361, -6.19},      // 12+20
      {650.2, -4.33, -4.83},       // 4+12+20
      {713.1, -3.815, -5.56},      // 8+12+20
      {650.2, -4.33, -4.83},       // all four
  };
  return kTable[bits & 15];
}

}  // namespace

double ReleaseSeriesResistance(int32_t bits) { return VoltagesOf(bits).rx; }
double RestBiasVoltage(int32_t bits) { return VoltagesOf(bits).e; }
double DetectorOffsetVoltage(int32_t bits) { return VoltagesOf(bits).f; }

double FetResistance(float gate) {
  const double v = std::max(static_cast<double>(gate), kRestVoltage);
  const double t = v + 2.6;
  return 91.925 / (t * t * t * t) + 10.0892;
}

SecondOrder InputNetworkCoefficients(double rit, double rib, double fs) {
  const double k = 65006.846231553056 * (384400.0 + 1240.0 * rib + rit * rib);
  const double num[3] = {0.0, k, 0.0};
  const double den[3] = {
      3887928904.2592225 * rit + 12541706.142771685 * rit * rib,
      44322389508.55514 + 130907650.25540449 * rit + 142975450.02759722 * rib +
          306979.96047904907 * rit * rib,
      373234.4811431248 + 610.9955493089716 * rit + 1203.9821972358866 * rib + rit * rib};
  return SecondOrderOf(num, den, fs);
}

ThirdOrder FetCellCoefficients(double r, double fs) {
  const double k = 378416695.5951341;
  const double num[4] = {0.0, k * 10000.000000000002, k * r, 0.0};
  const double den[4] = {160962930026.32294, 620112022116.3098 + 16096293.002632292 * r,
                         252824287837.7407 + 18551211.104523785 * r, 27000.0 + r};
  double b[4], a[4];
  Discretise<3>(num, den, fs, b, a);
  return {b[0], b[1], b[2], b[3], a[1], a[2], a[3]};
}

SecondOrder OutputNetworkCoefficients(double r1, double r2, double rot, double rob, bool engaged,
                                      double fs) {
  const double m = 68000.0 * (rot + rob) + rot * rob;
  if (!engaged) {
    const double num[2] = {0.0, 283.0 * m};
    const double den[2] = {9.622e12 + 1.755e8 * rob + 3.4e7 * rot + 500.0 * rot * rob,
                           1.9244e7 * (rot + rob) + 283.0 * rot * rob};
    const FirstOrder f = FirstOrderOf(num, den, fs);
    return {f.b0, f.b1, 0.0, f.a1, 0.0};
  }
  const double sum = r1 + r2;
  const double num[3] = {0.0, m * 500000.0 * sum, m * (80000.0 * sum + r1 * r2)};
  const double den[3] = {1.7e16 * (r1 + r2 + rot + rob) + 2.5e11 * rob * (r1 + r2 + rot),
                         2.72e15 * (r1 + r2 + rot + rob) + 3.4e10 * r1 * r2 + 7.4e10 * r1 * rob +
                             1.08e11 * r2 * rob + 3.4e10 * r1 * rot + 6.8e10 * r2 * rot +
                             4e10 * rot * rob + 500000.0 * r1 * r2 * rob +
                             500000.0 * r1 * rot * rob + 1000000.0 * r2 * rot * rob,
                         5.44e9 * sum * (rot + rob) + 68000.0 * r1 * r2 * (rot + rob) +
                             80000.0 * sum * rot * rob + r1 * r2 * rot * rob};
  return SecondOrderOf(num, den, fs);
}

FirstOrder DetectorCoefficients(double r1, double r2, bool inverting, double fs) {
  const double gain = inverting ? -723145.5563926535 : 672883.4855674813;
  const double num[2] = {0.0, gain * r2};
  const double den[2] = {500000.0 * (r1 + r2), 70069.42212457623 * (r1 + r2) + r1 * r2};
  return FirstOrderOf(num, den, fs);
}

SecondOrder AttackNetworkCoefficients(double ra1, double ra2, double fs) {
  const double k = 2272727.272727273;
  const double num[3] = {k * (48355.89941972921 * ra1 + 22727272.72727273), k * ra1, 0.0};
  const double den[3] = {
      109899771408.4755 * ra1 + 51652892561983.484,
      25000000.000000004 * ra1 + 22727272.72727273 * ra2 + 48355.89941972921 * ra1 * ra2,
      ra1 * ra2};
  return SecondOrderOf(num, den, fs);
}

FirstOrder ReleaseNetworkCoefficients(double rr1, double rr2, double rx, double fs) {
  const double k = 2272727.272727273;
  const double num[2] = {k * (rr2 + 270000.0), 0.0};
  const double den[2] = {k * rr2 + 613636363636.3636,
                         270000.0 * (rr1 + rr2 + rx) + rr2 * rr1 + rr2 * rx};
  return FirstOrderOf(num, den, fs);
}

FirstOrder GateShelfCoefficients(double fs) {
  const double num[2] = {0.5162942464169178, 0.5002271694684234};
  const double den[2] = {0.5162942464169179, 1.0};
  return FirstOrderOf(num, den, fs);
}

CoreCoefficients1176 CoreCoefficients1176::Neutral() {
  CoreCoefficients1176 set;
  for (int i : {0, 5, 8, 11, 16, 19}) set.c[i] = 1.0;
  return set;
}

CoreEvaluation EvaluateCoreCoefficients(const RampPair* controls, int32_t offset, double fs) {
  const float pOut = controls[kCoreOutputGain].At(offset);
  const double rot = OutputPotTopLeg(pOut), rob = OutputPotBottomLeg(pOut);

  const int32_t bits = RatioToButtons(ovrane::TruncateToInt(controls[kCoreRatio].value));
  const double r1 = RatioUpperResistor(bits), r2 = RatioLowerResistor(bits);

  float pAtt = controls[kCoreAttack].At(offset);
  if (!(pAtt > 1.0f)) pAtt = 1.0f;
  const double ra1 = AttackPotLegA(pAtt), ra2 = AttackPotLegB(pAtt);

  const float pRel = controls[kCoreRelease].At(offset);
  const double rr1 = ReleasePotLegA(pRel), rr2 = ReleasePotLegB(pRel);

  const double rx = ReleaseSeriesResistance(bits);
  const bool engaged = controls[kCoreRatio].value != 0.0f;

  CoreEvaluation out;
  double* c = out.coefficients.c;
  const SecondOrder output = OutputNetworkCoefficients(r1, r2, rot, rob, engaged, fs);
  const FirstOrder inverting = DetectorCoefficients(r1, r2, true, fs);
  const FirstOrder direct = DetectorCoefficients(r1, r2, false, fs);
  const SecondOrder attack = AttackNetworkCoefficients(ra1, ra2, fs);
  const FirstOrder release = ReleaseNetworkCoefficients(rr1, rr2, rx, fs);
  const FirstOrder shelf = GateShelfCoefficients(fs);
  const double values[CoreCoefficients1176::kCount] = {
      output.b0,    output.b1,    output.b2, output.a1, output.a2,  inverting.b0,
      inverting.b1, inverting.a1, direct.b0, direct.b1, direct.a1,  attack.b0,
      attack.b1,    attack.b2,    attack.a1, attack.a2, release.b0, release.b1,
      release.a1,   shelf.b0,     shelf.b1,  shelf.a1};
  std::copy(values, values + CoreCoefficients1176::kCount, c);
  out.coefficients.attackPhase = false;
  out.restBias = RestBiasVoltage(bits);
  out.detectorOffset = DetectorOffsetVoltage(bits);
  out.engaged = engaged;
  return out;
}

}  // namespace torvel
