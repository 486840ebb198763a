-- Breaks each paragraph of a case file with LuaTeX's own line breaker and
-- writes the breaks, one line per case: the item indices at which the lines
-- end (the items' count for the last), or the pass and demerits after ";".
--
--     luatex --ini --interaction=batchmode linebreak.tex   (see run-tex.sh)
--
-- A case is one line of space-separated fields: name=value parameters, then
-- the items: b:W (box), g:W:STRETCH:SHRINK:STRETCH_ORDER:SHRINK_ORDER (glue),
-- p:VALUE:WIDTH:FLAGGED:AUTOMATIC (penalty; a flagged one is a discretionary
-- whose pre-break text is a box of WIDTH, automatic: from hyphenation).
local input = os.getenv("CASES")
local output = os.getenv("BREAKS")
local out = io.open(output, "w")
local ATTR = 1

-- A glue node of the given sizes (for the items and for the skip parameters).
local function glue(w, st, sh, sto, sho)
  local n = node.new("glue")
  n.width, n.stretch, n.shrink = w, st, sh
  n.stretch_order, n.shrink_order = sto, sho
  return n
end

local function box(w)
  local n = node.new("hlist")
  n.width = w
  return n
end

for line in io.lines(input) do
  local params, items = {}, {}
  for field in line:gmatch("%S+") do
    local k, v = field:match("^(%w+)=(.*)$")
    if k then params[k] = v else items[#items + 1] = field end
  end
  local function num(k, d) return tonumber(params[k] or d) end
  local function glueParam(k)
    local v = params[k]
    if not v then return glue(0, 0, 0, 0, 0) end
    local w, st, sto, sh, sho = v:match("^(-?%d+),(-?%d+),(%d+),(-?%d+),(%d+)$")
    return glue(tonumber(w), tonumber(st), tonumber(sh), tonumber(sto), tonumber(sho))
  end
  local head, tail
  local function add(n, index)
    node.set_attribute(n, ATTR, index)
    if head then tail.next = n; n.prev = tail else head = n end
    tail = n
  end
  for i, item in ipairs(items) do
    local f = {}
    for x in item:gmatch("[^:]+") do f[#f + 1] = x end
    local index = i - 1
    if f[1] == "b" then
      add(box(tonumber(f[2])), index)
    elseif f[1] == "g" then
      add(glue(tonumber(f[2]), tonumber(f[3]), tonumber(f[4]), tonumber(f[5]), tonumber(f[6])), index)
    elseif f[1] == "p" then
      if f[4] == "1" then
        local d = node.new("disc")
        d.subtype = f[5] == "1" and 3 or 1  -- regular (hyphenation) or explicit
        local w = tonumber(f[3])
        if w ~= 0 then d.pre = box(w) end
        d.penalty = tonumber(f[2])
        add(d, index)
      else
        local p = node.new("penalty")
        p.penalty = tonumber(f[2])
        add(p, index)
      end
    end
  end
  -- The end of the paragraph, as \par makes it.
  local n = #items
  if tail and tail.id == node.id("glue") then
    local last = tail
    tail = last.prev
    if tail then tail.next = nil else head = nil end
    node.free(last)
  end
  local p = node.new("penalty"); p.penalty = 10000; add(p, n)
  local pf = params.parfillskip
  local fw, fst, fsto = 0, 65536, 1
  if pf then fw, fst, fsto = pf:match("^(-?%d+),(-?%d+),(%d+)$") end
  add(glue(tonumber(fw), tonumber(fst), 0, tonumber(fsto), 0), n)
  local shape
  if params.parshape then
    shape = {}
    local v = {}
    for x in params.parshape:gmatch("[^,]+") do v[#v + 1] = tonumber(x) end
    for k = 1, #v, 2 do shape[#shape + 1] = {v[k], v[k + 1]} end
  end
  local result, info = tex.linebreak(head, {
    hsize = num("hsize", 0), tolerance = num("tolerance", 200), pretolerance = num("pretolerance", 100),
    linepenalty = num("linepenalty", 10), adjdemerits = num("adjdemerits", 10000),
    doublehyphendemerits = num("doublehyphendemerits", 10000),
    finalhyphendemerits = num("finalhyphendemerits", 5000),
    emergencystretch = num("emergencystretch", 0), looseness = num("looseness", 0),
    hangindent = num("hangindent", 0), hangafter = num("hangafter", 1),
    hyphenpenalty = num("hyphenpenalty", 50), exhyphenpenalty = num("exhyphenpenalty", 50),
    leftskip = glueParam("leftskip"), rightskip = glueParam("rightskip"),
    parshape = shape, lastlinefit = 0, tracingparagraphs = tonumber(os.getenv("TRACE") or 0),
  })
  local ends = {}
  local l = result
  while l do
    if l.id == node.id("hlist") then
      local last = n  -- an empty last line holds no item
      local x = l.head
      while x do
        local a = node.has_attribute(x, ATTR)
        if a then last = a end
        x = x.next
      end
      ends[#ends + 1] = tostring(last)
    end
    l = l.next
  end
  out:write(table.concat(ends, " "), ";", tostring(info.demerits), ";", tostring(info.looseness), "\n")
end
out:close()
