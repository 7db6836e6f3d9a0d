// The sample-rates row's rate changes: a host that sets processing up again at another rate (a
// project moved to another interface, a bounce at a higher rate) expects the product, once its
// tail has run out, to sound as a fresh instance at that rate with the same values. A
// coefficient, delay length, modulation speed, envelope time or smoothing constant kept from
// the old rate shows in the samples or, where the product keeps history that no fresh instance
// has (oscillator phases, a divider's state), in the level over time and the spectrum.
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "Battery.h"

namespace battery {

namespace {

struct Change {
  double from, to;
};

Plan Notes(const Target& t, int64_t frames, double rate, int64_t at) {
  Plan plan;
  if (t.variant.midi) plan.midi = TestNotes(frames, rate);
  for (auto& [frame, message] : plan.midi) frame += at;
  return plan;
}

// `signal` moved to start at frame `at`, silence before it.
Channels StartingAt(const Channels& signal, int64_t at) {
  Channels out(signal.size());
  for (size_t c = 0; c < signal.size(); ++c) {
    out[c].assign(size_t(at), 0.0f);
    out[c].insert(out[c].end(), signal[c].begin(), signal[c].end());
  }
  return out;
}

double LargestDifference(const Rendered& a, const Rendered& b, size_t& channel, size_t& frame) {
  double largest = 0;
  for (size_t c = 0; c < a.channels.size() && c < b.channels.size(); ++c)
    for (size_t i = 0; i < a.channels[c].size() && i < b.channels[c].size(); ++i) {
      const double d = std::fabs(double(a.channels[c][i]) - double(b.channels[c][i]));
      if (d > largest || std::isnan(d))
        largest = std::isnan(d) ? INFINITY : d, channel = c, frame = i;
    }
  return largest;
}

void Fft(std::vector<std::complex<double>>& x) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j |= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1.0;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * wk;
        x[i + k] = u + v;
        x[i + k + len / 2] = u - v;
      }
    }
  }
}

// Energy of every analysis frame (about 20 ms, Hann-windowed, every channel summed) in octave
// bands from 40 Hz up to the Nyquist frequency or 20 kHz: the same bands at any rate.
struct Bands {
  std::vector<double> centres;              // Hz, geometric centre of each band
  std::vector<std::vector<double>> energy;  // [frame][band]
};

Bands Analyse(const Rendered& out, double rate) {
  Bands bands;
  const size_t n = size_t(1) << int(std::lround(std::log2(rate * 0.02)));
  std::vector<double> edges = {40.0};
  while (edges.back() * 2 <= std::min(rate / 2, 20000.0)) edges.push_back(edges.back() * 2);
  for (size_t b = 0; b + 1 < edges.size(); ++b)
    bands.centres.push_back(std::sqrt(edges[b] * edges[b + 1]));
  const size_t frames = out.channels.empty() ? 0 : out.channels[0].size();
  std::vector<std::complex<double>> x(n);
  for (size_t start = 0; start + n <= frames; start += n) {
    std::vector<double> energy(bands.centres.size(), 0.0);
    for (const auto& ch : out.channels) {
      for (size_t i = 0; i < n; ++i)
        x[i] = double(ch[start + i]) * (0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / double(n)));
      Fft(x);
      for (size_t k = 1; k < n / 2; ++k) {
        const double hz = double(k) * rate / double(n);
        const auto at = std::upper_bound(edges.begin(), edges.end(), hz) - edges.begin();
        if (at >= 1 && size_t(at) < edges.size()) energy[size_t(at) - 1] += std::norm(x[k]);
      }
    }
    bands.energy.push_back(std::move(energy));
  }
  return bands;
}

double Db(double energy) { return 10.0 * std::log10(std::max(energy, 1e-30)); }

// What differs between the spectrograms of a render (`b`) and of the reference (`a`, which
// sounds), beyond what another phase of oscillators and modulators explains; empty when
// nothing does. `measured` gets the figures. A generator's own signal (`ownSignal`) may start
// at another phase, which moves its spectrum frame by frame: only its whole is compared.
std::string SoundDiffers(const Bands& a, const Bands& b, bool ownSignal, std::string& measured) {
  const size_t frames = std::min(a.energy.size(), b.energy.size()), bands = a.centres.size();
  std::vector<double> levelA(frames), levelB(frames), spectrumA(bands), spectrumB(bands);
  for (size_t f = 0; f < frames; ++f)
    for (size_t k = 0; k < bands; ++k) {
      levelA[f] += a.energy[f][k], levelB[f] += b.energy[f][k];
      spectrumA[k] += a.energy[f][k], spectrumB[k] += b.energy[f][k];
    }
  double totalA = 0, totalB = 0, centreA = 0, centreB = 0;
  for (size_t k = 0; k < bands; ++k) {
    totalA += spectrumA[k], totalB += spectrumB[k];
    centreA += spectrumA[k] * std::log2(a.centres[k]);
    centreB += spectrumB[k] * std::log2(a.centres[k]);
  }
  centreA /= totalA;
  centreB = totalB > 0 ? centreB / totalB : 0;
  // The level over time, frame by frame, where the reference sounds within 40 dB of its peak.
  const double peak = *std::max_element(levelA.begin(), levelA.end());
  double sum = 0;
  size_t compared = 0;
  for (size_t f = 0; f < frames; ++f)
    if (levelA[f] > peak * 1e-4) sum += std::fabs(Db(levelB[f]) - Db(levelA[f])), ++compared;
  const double overTime = compared ? sum / double(compared) : 0;
  // The spectrum's shape: each band's share of the whole, in bands within 30 dB of the loudest.
  const double loudest = *std::max_element(spectrumA.begin(), spectrumA.end());
  double shape = 0;
  size_t worst = 0;
  for (size_t k = 0; k < bands; ++k) {
    if (spectrumA[k] < loudest * 1e-3) continue;
    const double d =
        std::fabs(Db(spectrumB[k] / std::max(totalB, 1e-30)) - Db(spectrumA[k] / totalA));
    if (d > shape) shape = d, worst = k;
  }
  // The spectrum's shape frame by frame: how far, on average, each band's share of its frame
  // strays, in frames within 30 dB of the loudest and bands within 30 dB of their frame's.
  double framewise = 0;
  size_t framesCompared = 0;
  for (size_t f = 0; f < frames; ++f) {
    if (levelA[f] < peak * 1e-3 || levelB[f] <= 0) continue;
    const double top = *std::max_element(a.energy[f].begin(), a.energy[f].end());
    double sumF = 0;
    size_t n = 0;
    for (size_t k = 0; k < bands; ++k)
      if (a.energy[f][k] >= top * 1e-3)
        sumF += std::fabs(Db(b.energy[f][k] / levelB[f]) - Db(a.energy[f][k] / levelA[f])), ++n;
    if (n) framewise += sumF / double(n), ++framesCompared;
  }
  if (framesCompared) framewise /= double(framesCompared);
  const double level = Db(totalB) - Db(totalA);
  measured = "level " + Number(level) + " dB, level over time " + Number(overTime) +
             " dB apart on average, spectral centre " + Number(std::exp2(centreB)) +
             " Hz against " + Number(std::exp2(centreA)) + " Hz, band shares up to " +
             Number(shape) + " dB apart (" + Number(a.centres[worst]) + " Hz), frame by frame " +
             Number(framewise) + " dB";
  std::string why;
  if (std::fabs(level) > 1.5) why += "the level is " + Number(level) + " dB off; ";
  if (overTime > 3.0) why += "the level over time is " + Number(overTime) + " dB off on average; ";
  if (std::fabs(centreB - centreA) > 1.0 / 3) why += "the spectral centre moved; ";
  if (shape > 6.0) why += "the spectrum's shape differs; ";
  if (framewise > 0.6 && !ownSignal) why += "the spectrum's shape differs frame by frame; ";
  return why;
}

}  // namespace

void CheckRateChanges(const Target& t, Report& r) {
  const std::string where = t.Where("sample-rates");
  std::vector<Change> changes = {{44100, 96000}, {96000, 44100}, {48000, 22050}};
  if (t.options->extended) changes.insert(changes.end(), {{44100, 176400}, {192000, 88200}});
  const double tolerance = std::max(t.config->BlockingTolerance(t.variant.id), 1e-6);
  struct Values {
    std::string name;
    std::vector<std::pair<int32_t, double>> values;
    size_t changes;  // how many of the changes are tried at these values
  };
  std::vector<Values> sets = {{"the default values", {}, changes.size()},
                              {"seeded values", RandomValues(t, 23), 1}};
  if (t.options->extended) {
    sets[1].changes = changes.size();
    sets.push_back({"other seeded values", RandomValues(t, 26), changes.size()});
  }
  for (const Values& set : sets)
    for (size_t k = 0; k < set.changes; ++k) {
      const Change& change = changes[k];
      const std::string what =
          "from " + Number(change.from) + " to " + Number(change.to) + " Hz at " + set.name;
      r.Step(where + ": render, change the rate, let the tail run out, render on (" + what + ")");
      const int64_t before = int64_t(change.from / 10), first = int64_t(change.to / 10);
      const int64_t frames = int64_t(change.to / 4);
      const int64_t quiet = int64_t((t.config->tailSeconds + 0.5) * change.to);
      Instance changed(*t.cls, t.variant.id, change.from, kBlock);
      for (auto [id, value] : set.values) changed.Effect().SetValue(id, value);
      changed.Settle();
      Rendered ignored, after;
      changed.Render(TestSignal(t.variant.inputs, before, change.from, Seed(t, 24)), 0, before,
                     Notes(t, before, change.from, 0), ignored);
      changed.ChangeRate(change.to);
      Rendered tail;
      changed.Render(Channels(), 0, quiet, Plan(), tail);
      if (const std::string dirt = Dirt(tail); !dirt.empty())
        r.Fail(where + ": " + what + ", in the silence after the change: " + dirt);
      const int64_t at = changed.Position();
      const Channels input =
          StartingAt(TestSignal(t.variant.inputs, frames, change.to, Seed(t, 25)), at);
      const Plan plan = Notes(t, frames, change.to, at);
      changed.Render(input, at, frames, plan, after);
      if (const std::string dirt = Dirt(after); !dirt.empty())
        r.Fail(where + ": " + what + ": " + dirt);
      // Two fresh instances at the new rate are fair references, each silent up to the same
      // place: one that plays nothing before (a product that starts afresh on a new rate) and
      // one that plays the same sound first (a product that keeps something of a sound after
      // its tail, such as a charge or a divider's state).
      struct Verdict {
        double largest = 0;
        size_t channel = 0, frame = 0;
        std::string differs, measured;
      };
      auto fresh = [&](bool soundFirst) {
        Instance instance(*t.cls, t.variant.id, change.to, kBlock);
        for (auto [id, value] : set.values) instance.Effect().SetValue(id, value);
        instance.Settle();
        // Set up again the way the changed instance was, before it plays anything: a setting
        // that takes effect only when processing is set up (a bridged plug-in's latency) then
        // has in both.
        instance.ChangeRate(change.from);
        instance.ChangeRate(change.to);
        if (soundFirst)
          instance.Render(TestSignal(t.variant.inputs, first, change.to, Seed(t, 24)), 0, first,
                          Notes(t, first, change.to, 0), ignored);
        instance.Render(Channels(), 0, at - instance.Position(), Plan(), ignored);
        Rendered reference;
        instance.Render(input, at, frames, plan, reference);
        Verdict v;
        v.largest = LargestDifference(reference, after, v.channel, v.frame);
        if (Rms(reference) < 1e-5) {
          if (Rms(after) >= 1e-4)
            v.differs = "it sounds (RMS " + Number(Rms(after)) + ") where a fresh one is silent; ";
        } else {
          v.differs = SoundDiffers(Analyse(reference, change.to), Analyse(after, change.to),
                                   t.config->generator, v.measured);
        }
        return v;
      };
      auto fits = [&](const Verdict& v) {
        return v.differs.empty() && (t.config->unsavedHistory || v.largest <= tolerance);
      };
      r.Step(where + ": a fresh instance at " + Number(change.to) + " Hz (" + what + ")");
      Verdict verdict = fresh(false);
      if (!fits(verdict)) {
        r.Step(where + ": a fresh instance at " + Number(change.to) + " Hz that plays the " +
               "same sound first (" + what + ")");
        const Verdict other = fresh(true);
        auto rank = [&](const Verdict& v) { return fits(v) ? 0 : v.differs.empty() ? 1 : 2; };
        if (rank(other) < rank(verdict) ||
            (rank(other) == rank(verdict) && other.largest < verdict.largest))
          verdict = other;
      }
      if (!verdict.differs.empty())
        r.Fail(where + ": " + what + ": does not sound as a fresh instance at that rate: " +
               verdict.differs + verdict.measured);
      else if (!fits(verdict))
        r.Fail(where + ": " + what + ": output channel " + std::to_string(verdict.channel) +
               " frame " + std::to_string(verdict.frame) + " differs from a fresh instance's by " +
               Number(verdict.largest) + " (tolerance " + Number(tolerance) + ")");
    }
}

}  // namespace battery
