// Writes and reads save files with the binary formatter, for the interop tests.
//
//   SaveTool.exe write RECORD OUT SPEC   builds a RECORD from SPEC and serialises it to OUT
//   SaveTool.exe read FILE               deserialises FILE and prints its members
//
// SPEC and the printed members are lines "member=value" in declaration order, with values
//   text:HEX       a text, its UTF-8 bytes in hex (a new string object for each line)
//   same:MEMBER    the same string object as an earlier member
//   null           no object
//   true / false   a bool
//   123            an int
//   bits:HEX8      a float, its 32-bit pattern
//   ints:1,2,3     an int array ("ints:" alone is an empty array)
// "read" prints "record=NAME" first.
using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class SaveTool
{
    static FieldInfo[] Fields(Type type)
    {
        return type.GetFields(BindingFlags.Public | BindingFlags.Instance).OrderBy(f => f.MetadataToken).ToArray();
    }

    static string Hex(byte[] bytes)
    {
        var sb = new StringBuilder();
        foreach (var b in bytes) sb.Append(b.ToString("x2"));
        return sb.ToString();
    }

    static byte[] FromHex(string hex)
    {
        var bytes = new byte[hex.Length / 2];
        for (int i = 0; i < bytes.Length; i++) bytes[i] = Convert.ToByte(hex.Substring(2 * i, 2), 16);
        return bytes;
    }

    static int Write(string record, string outFile, string specFile)
    {
        var type = typeof(PlayerData).Assembly.GetType(record, true);
        var obj = Activator.CreateInstance(type);
        foreach (var raw in File.ReadAllLines(specFile))
        {
            if (raw.Length == 0) continue;
            int eq = raw.IndexOf('=');
            string name = raw.Substring(0, eq), value = raw.Substring(eq + 1);
            var field = type.GetField(name);
            if (field == null) throw new Exception("no member " + name);
            object v;
            if (value == "null") v = null;
            else if (value.StartsWith("same:")) v = type.GetField(value.Substring(5)).GetValue(obj);
            else if (value.StartsWith("text:")) v = new UTF8Encoding(false, true).GetString(FromHex(value.Substring(5)));
            else if (value.StartsWith("bits:"))
                v = BitConverter.ToSingle(BitConverter.GetBytes(Convert.ToUInt32(value.Substring(5), 16)), 0);
            else if (value.StartsWith("ints:"))
                v = value.Length == 5 ? new int[0] : value.Substring(5).Split(',').Select(int.Parse).ToArray();
            else if (field.FieldType == typeof(bool)) v = bool.Parse(value);
            else v = int.Parse(value);
            field.SetValue(obj, v);
        }
        using (var stream = File.Create(outFile)) new BinaryFormatter().Serialize(stream, obj);
        return 0;
    }

    static int Read(string file)
    {
        object obj;
        using (var stream = File.OpenRead(file)) obj = new BinaryFormatter().Deserialize(stream);
        var type = obj.GetType();
        var output = new StringBuilder();
        output.Append("record=").Append(type.FullName).Append('\n');
        var seen = new List<KeyValuePair<string, object>>();
        foreach (var field in Fields(type))
        {
            object v = field.GetValue(obj);
            string text;
            if (v == null) text = "null";
            else if (v is string)
            {
                var earlier = seen.FirstOrDefault(p => ReferenceEquals(p.Value, v));
                text = earlier.Key != null ? "same:" + earlier.Key : "text:" + Hex(Encoding.UTF8.GetBytes((string)v));
                if (earlier.Key == null) seen.Add(new KeyValuePair<string, object>(field.Name, v));
            }
            else if (v is bool) text = (bool)v ? "true" : "false";
            else if (v is int) text = ((int)v).ToString(System.Globalization.CultureInfo.InvariantCulture);
            else if (v is float) text = "bits:" + BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0).ToString("x8");
            else if (v is int[]) text = "ints:" + string.Join(",", ((int[])v).Select(i => i.ToString(System.Globalization.CultureInfo.InvariantCulture)));
            else throw new Exception("unexpected member type " + field.FieldType);
            output.Append(field.Name).Append('=').Append(text).Append('\n');
        }
        var stdout = Console.OpenStandardOutput();
        var bytes = Encoding.ASCII.GetBytes(output.ToString());
        stdout.Write(bytes, 0, bytes.Length);
        return 0;
    }

    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 4 && args[0] == "write") return Write(args[1], args[2], args[3]);
            if (args.Length == 2 && args[0] == "read") return Read(args[1]);
            Console.Error.WriteLine("usage: SaveTool.exe write RECORD OUT SPEC | read FILE");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
